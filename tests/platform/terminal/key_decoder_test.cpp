/*
 * Feeds a KeyDecoder the bytes that terminals send and compares the keys that come out with the
 * expected ones, by name. Bytes go in through feed, next(false) is then called until it gives
 * nothing, and next(true) stands for silence on the input, which settles whatever is still
 * unfinished. Most cases are table rows run by one parameterised test, grouped by terminal or by
 * kind of input; those that need several reads or their own timing of silence drive the decoder by
 * hand. Many rows end in an ordinary letter, which shows that the sequence before it was swallowed
 * to its last byte and no further.
 */
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard/keys.h"
#include "support/key_names.h"

namespace {

// Feeds each chunk in turn, taking the keys it completes, then lets the
// input go silent.
std::vector<KeyEvent> decode(const std::vector<std::string>& chunks) {
  // The decoder is drained after each chunk, so a key that depends on the next chunk must be held
  // back, not guessed. Only after the last chunk does next(true) report silence, and nothing may
  // remain pending then.
  KeyDecoder d;
  std::vector<KeyEvent> out;
  for (const std::string& chunk : chunks) {
    d.feed(chunk);
    while (auto k = d.next(false)) out.push_back(*k);
  }
  while (auto k = d.next(true)) out.push_back(*k);
  EXPECT_FALSE(d.hasPending());
  return out;
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores
// and must be unique within its suite. The bytes are a std::string because a row may contain a
// NUL.
struct Case {
  const char* name;
  std::string bytes;
  std::vector<KeyEvent> keys;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Case. Without it a failure would print the raw bytes of the object.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class TerminalSequences : public testing::TestWithParam<Case> {};

// The whole input arrives as one chunk here; splits between reads have their own tests below.
// Comparing names makes a failure readable.
TEST_P(TerminalSequences, DecodeToDosKeys) {
  EXPECT_EQ(keyNames(decode({GetParam().bytes})), keyNames(GetParam().keys));
}

using namespace keys;

// Arrows, Home and End come in two forms, after ESC [ and after ESC O, and both must give the same
// key. Modifiers are dropped: in "1;5C" and "6;5~" the number after the semicolon says that Ctrl
// is held, and the plain key comes out.
INSTANTIATE_TEST_SUITE_P(
    Xterm, TerminalSequences,
    testing::Values(Case{"arrows_csi", "\x1b[A\x1b[B\x1b[C\x1b[D", {Up, Down, Right, Left}},
                    Case{"arrows_ss3", "\x1bOA\x1bOB\x1bOC\x1bOD", {Up, Down, Right, Left}},
                    Case{"home_end_csi", "\x1b[H\x1b[F", {Home, End}},
                    Case{"home_end_ss3", "\x1bOH\x1bOF", {Home, End}},
                    Case{"paging_delete", "\x1b[5~\x1b[6~\x1b[3~", {PgUp, PgDn, Del}},
                    Case{"f1", "\x1bOP", {F1}}, Case{"ctrl_right", "\x1b[1;5C", {Right}},
                    Case{"shift_f1", "\x1b[1;2P", {F1}}, Case{"ctrl_pgdn", "\x1b[6;5~", {PgDn}},
                    Case{"backspace", "\x7f", {Backspace}}),
    [](const auto& info) { return std::string(info.param.name); });

// Insert and Shift+Tab have no key here, so they give nothing. The "x" after Insert must still
// arrive.
INSTANTIATE_TEST_SUITE_P(TmuxScreen, TerminalSequences,
                         testing::Values(Case{"home_end", "\x1b[1~\x1b[4~", {Home, End}},
                                         Case{"f1", "\x1bOP", {F1}},
                                         Case{"keypad_enter", "\x1bOM", {Enter}},
                                         Case{"insert_swallowed", "\x1b[2~x", {character('x')}},
                                         Case{"shift_tab_swallowed", "\x1b[Z", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The second "[" would by itself be a valid final byte of a CSI. The decoder has to take one more
// byte after it, or the "A" of F1 would come out as a typed letter.
INSTANTIATE_TEST_SUITE_P(LinuxConsole, TerminalSequences,
                         testing::Values(Case{"f1", "\x1b[[A", {F1}},
                                         Case{"f2_swallowed", "\x1b[[B", {}},
                                         Case{"home_end", "\x1b[1~\x1b[4~", {Home, End}},
                                         Case{"arrows", "\x1b[A\x1b[D", {Up, Left}},
                                         Case{"delete", "\x1b[3~", {Del}}),
                         [](const auto& info) { return std::string(info.param.name); });

// In "7$" the "$" ends the sequence, although by the general CSI rules it is an intermediate byte
// with a final byte still to come. The reply "?2026;2$y" among the escape cases needs the general
// rule, so a change to one must be checked against the other.
INSTANTIATE_TEST_SUITE_P(Rxvt, TerminalSequences,
                         testing::Values(Case{"home_end", "\x1b[7~\x1b[8~", {Home, End}},
                                         Case{"f1", "\x1b[11~", {F1}},
                                         Case{"shift_home_end", "\x1b[7$\x1b[8$", {Home, End}},
                                         Case{"ctrl_pgup", "\x1b[5^", {PgUp}},
                                         Case{"shift_arrows", "\x1b[a\x1b[d", {Up, Left}},
                                         Case{"ctrl_arrows", "\x1bOa\x1bOc", {Up, Right}},
                                         Case{"backspace_ctrl_h", "\x08", {Backspace}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The focus report ESC [ O must not be taken for ESC O, which opens the F1 sequence in the row
// above it. F5 is complete and well formed, but has no key here.
INSTANTIATE_TEST_SUITE_P(Vte, TerminalSequences,
                         testing::Values(Case{"home_end", "\x1b[H\x1b[F", {Home, End}},
                                         Case{"alt_shift_up", "\x1b[1;4A", {Up}},
                                         Case{"f1", "\x1bOP", {F1}},
                                         Case{"focus_report_swallowed", "\x1b[I\x1b[O", {}},
                                         Case{"f5_swallowed", "\x1b[15~", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

// CR and LF each count as Enter, so the pair gives two. Letters come out as CP866 codes, "я" as
// 0xEF, and characters without a code there vanish. Malformed UTF-8 costs only its own bytes:
// after the lead 0xD1 the "x" is kept. E0 80 AF would be "/" to a lax decoder, and ED A0 80 is the
// surrogate U+D800. The C1 row splits its literal because "\x9bA" would read as a single hex
// escape.
INSTANTIATE_TEST_SUITE_P(
    PlainBytes, TerminalSequences,
    testing::Values(Case{"enter_cr_and_lf", "\r\n", {Enter, Enter}}, Case{"tab", "\t", {Tab}},
                    Case{"ctrl_c_is_a_key", "\x03", {KeyEvent{0, 3}}},
                    Case{"ctrl_z_byte", "\x1a", {KeyEvent{0, 26}}},
                    Case{"nul_dropped", std::string("\0a", 2), {character('a')}},
                    Case{"ascii", "a Z", {character('a'), Space, character('Z')}},
                    Case{"cyrillic", "яА", {character(0xEF), character(0x80)}},
                    Case{"box_drawing", "═", {character(0xCD)}},
                    Case{"no_cp866_code_dropped", "€é😀x", {character('x')}},
                    Case{"stray_continuation_dropped", "\x80\xbfx", {character('x')}},
                    Case{"lead_without_continuation", "\xd1x", {character('x')}},
                    Case{"overlong_dropped", "\xe0\x80\xafx", {character('x')}},
                    Case{"surrogate_dropped", "\xed\xa0\x80x", {character('x')}},
                    // A raw C1 CSI opens a CSI as Esc [ does.
                    Case{"c1_csi_is_a_csi",
                         "\x9b"
                         "Ax",
                         {Up, character('x')}}),
    [](const auto& info) { return std::string(info.param.name); });

// ESC directly before an ordinary character is Alt with that key, and both are dropped, even when
// the character takes two bytes. ESC before another ESC counts as a key of its own. A control byte
// inside a CSI ends it and is still delivered, so Ctrl+C works in the middle of a broken sequence.
// Silence turns a lone ESC into a key but discards a CSI that has begun.
INSTANTIATE_TEST_SUITE_P(
    EscapeHandling, TerminalSequences,
    testing::Values(
        Case{"lone_esc_after_silence", "\x1b", {Esc}}, Case{"esc_esc", "\x1b\x1b", {Esc, Esc}},
        Case{"esc_before_sequence", "\x1b\x1b[A", {Esc, Up}},
        Case{"alt_letter_dropped", "\x1bxy", {character('y')}},
        Case{"alt_cyrillic_dropped", "\x1bяy", {character('y')}},
        Case{"unknown_csi_swallowed", "\x1b[1;2;3zq", {character('q')}},
        Case{"mouse_report_swallowed", "\x1b[<0;10;5Mq", {character('q')}},
        Case{"unknown_ss3_swallowed", "\x1bOxq", {character('q')}},
        Case{"unfinished_csi_dropped_on_silence", "\x1b[1;5", {}},
        Case{"control_byte_ends_csi", "\x1b[1\x03", {KeyEvent{0, 3}}},
        Case{"long_csi_swallowed_whole", "\x1b[" + std::string(40, '1') + "zq", {character('q')}},
        Case{"private_reply_swallowed", "\x1b[?2026;2$yq", {character('q')}}),
    [](const auto& info) { return std::string(info.param.name); });

// What a terminal sends that nobody typed: replies to queries and mouse
// reports. None of it is a key.
INSTANTIATE_TEST_SUITE_P(
    Unasked, TerminalSequences,
    testing::Values(
        Case{"osc_colour_reply_bel", "\x1b]11;rgb:0000/0000/aaaa\x07q", {character('q')}},
        Case{"osc_colour_reply_st", "\x1b]10;rgb:ffff/ffff/5555\x1b\\q", {character('q')}},
        Case{"dcs_reply", "\x1bP1$r0;1m\x1b\\q", {character('q')}},
        Case{"dcs_terminal_name", "\x1bP>|xterm(390)\x1b\\q", {character('q')}},
        Case{"apc_string", "\x1b_Gi=1;OK\x1b\\q", {character('q')}},
        Case{"x10_mouse_report", "\x1b[M !!q", {character('q')}},
        Case{"x10_mouse_report_high_bytes", "\x1b[M\xe0\xff\xa0q", {character('q')}},
        Case{"osc_cut_by_an_arrow", "\x1b]11;rgb\x1b[A", {Up}},
        Case{"osc_cancelled_by_can", "\x1b]11;rgb\x18q", {character('q')}},
        Case{"unfinished_osc_dropped_on_silence", "\x1b]11;rgb:00", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The same replies with their 8-bit introducers, raw and in UTF-8 (0xC2 and
// the C1 byte), ended by ST in either form or by BEL.
INSTANTIATE_TEST_SUITE_P(
    UnaskedEightBit, TerminalSequences,
    testing::Values(
        Case{"csi_reply_raw", "\x9b?62;22cq", {character('q')}},
        Case{"csi_reply_utf8", "\xc2\x9b?62;22cq", {character('q')}},
        Case{"osc_raw_st_raw",
             "\x9d"
             "11;rgb:0000/0000/aaaa\x9cq",
             {character('q')}},
        Case{"osc_utf8_st_utf8",
             "\xc2\x9d"
             "11;rgb:0000/0000/aaaa\xc2\x9cq",
             {character('q')}},
        Case{"osc_raw_bel",
             "\x9d"
             "11;rgb:0000/0000/aaaa\x07q",
             {character('q')}},
        Case{"dcs_raw",
             "\x90"
             "1$r0;1m\x9cq",
             {character('q')}},
        Case{"dcs_utf8",
             "\xc2\x90"
             "1$r0;1m\xc2\x9cq",
             {character('q')}},
        Case{"apc_raw",
             "\x9f"
             "Gi=1;OK\x9cq",
             {character('q')}},
        Case{"apc_utf8",
             "\xc2\x9f"
             "Gi=1;OK\x07q",
             {character('q')}},
        Case{"pm_raw",
             "\x9e"
             "private\x9cq",
             {character('q')}},
        Case{"pm_utf8",
             "\xc2\x9e"
             "private\xc2\x9cq",
             {character('q')}},
        Case{"sos_raw",
             "\x98"
             "string\x9cq",
             {character('q')}},
        Case{"sos_utf8",
             "\xc2\x98"
             "string\x07q",
             {character('q')}},
        Case{"seven_bit_osc_eight_bit_st", "\x1b]11;rgb\x9cq", {character('q')}},
        // "М" is D0 9C: the byte of ST inside a letter does not end the title.
        Case{"osc_title_with_cyrillic", "\x1b]l\xd0\x9c\xd0\xb8\xd1\x80\x07q", {character('q')}},
        Case{"unfinished_c1_osc_dropped_on_silence",
             "\xc2\x9d"
             "11;rgb:00",
             {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Sequences far longer than any key, fed as a terminal delivers them: all of
// them swallowed, and the key after them decoded.
TEST(KeyDecoderLongInput, SequencesOfAMegabyteAreSwallowedWhole) {
  // Digits are parameter bytes in a CSI and plain text in a string, so none of the 1,048,576 can
  // end a sequence early.
  const std::string megabyte(1 << 20, '1');
  struct Long {
    const char* name;
    std::string bytes;
    bool endsOnSilence;  // no end in the bytes: only silence ends it
  };
  const Long cases[] = {
      {"unterminated CSI", "\x1b[" + megabyte, true},
      {"CSI with its final byte", "\x1b[" + megabyte + "z", false},
      {"OSC ended by BEL", "\x1b]52;c;" + megabyte + "\x07", false},
      {"DCS ended by ST", "\x1bP" + megabyte + "\x1b\\", false},
      {"unterminated OSC", "\x1b]" + megabyte, true},
      {"8-bit OSC ended by ST", "\x9d" + megabyte + "\x9c", false},
      {"8-bit CSI in UTF-8 with its final byte", "\xc2\x9b" + megabyte + "z", false},
  };
  for (const Long& c : cases) {
    SCOPED_TRACE(c.name);
    KeyDecoder d;
    std::vector<KeyEvent> keys;
    // Keys are taken after each 4096-byte piece, so any byte of the long sequence that leaked out
    // as a key would show in the list.
    for (size_t at = 0; at < c.bytes.size(); at += 4096) {
      d.feed(std::string_view(c.bytes).substr(at, 4096));
      while (auto k = d.next(false)) keys.push_back(*k);
    }
    // Silence must end the sequence without giving a key. Without this call the "q" below would be
    // swallowed too, as the final byte of the CSI or as more text of the OSC. The other rows get
    // no silence, so they show that their own ending was recognised.
    if (c.endsOnSilence) {
      EXPECT_FALSE(d.next(true));
    }
    d.feed("q");
    while (auto k = d.next(false)) keys.push_back(*k);
    EXPECT_EQ(keyNames(keys), keyNames({character('q')}));
    EXPECT_FALSE(d.hasPending());
  }
}

TEST(KeyDecoderSplitInput, SequencesSplitAcrossReadsAreJoined) {
  struct Split {
    std::vector<std::string> chunks;
    std::vector<KeyEvent> keys;
  };
  // The cuts fall where a decision hangs on the next byte: after ESC, inside a UTF-8 letter, and
  // between the two bytes that end a string. After the long strings, ESC followed by "[B" drops
  // the string and gives Down, C2 followed by 9C is the end of the string, but D0 followed by 9C
  // is a letter, so only the BEL after it ends that one.
  const Split cases[] = {
      {{"\x1b", "[A"}, {Up}},
      {{"\x1b[", "1;5", "C"}, {Right}},
      {{"\x1b", "O", "P"}, {F1}},
      {{"\x1b[[", "A"}, {F1}},
      {{"\xd1", "\x8f"}, {character(0xEF)}},
      {{"a\x1b", "[6~b"}, {character('a'), PgDn, character('b')}},
      {{"\x1b]11;rgb:00", "00/0000/aaaa\x1b", "\\q"}, {character('q')}},
      {{"\x1b[M", " ", "!!q"}, {character('q')}},
      {{"\x1b]" + std::string(300, 'x'), "\x1b", "\\q"}, {character('q')}},
      {{"\x1b]" + std::string(300, 'x') + "\x1b", "[B"}, {Down}},
      {{"\xc2",
        "\x9b"
        "A"},
       {Up}},
      {{"\xc2\x9d" + std::string(300, 'x') + "\xc2", "\x9cq"}, {character('q')}},
      {{"\x1b]" + std::string(300, 'x') + "\xd0", "\x9c\x07q"}, {character('q')}},
  };
  for (const Split& c : cases) {
    SCOPED_TRACE(keyNames(c.keys));
    EXPECT_EQ(keyNames(decode(c.chunks)), keyNames(c.keys));
  }
}

// ESC alone may be the key or the start of a sequence. Until silence is reported next gives
// nothing and hasPending says that bytes are held; then the same byte comes out as Esc, once.
TEST(KeyDecoderSplitInput, EscWaitsForSilenceBeforeItCounts) {
  KeyDecoder d;
  d.feed("\x1b");
  EXPECT_FALSE(d.next(false));
  EXPECT_TRUE(d.hasPending());
  EXPECT_EQ(d.next(true), Esc);
  EXPECT_FALSE(d.hasPending());
}

// An unfinished tail must not delay the complete keys before it. The held "\x1b[" also has to
// survive the empty answer from next(false), since the "B" fed afterwards only means Down when
// joined to it.
TEST(KeyDecoderSplitInput, KeysBeforeAnUnfinishedSequenceComeOutAtOnce) {
  KeyDecoder d;
  d.feed("ab\x1b[");
  EXPECT_EQ(d.next(false), character('a'));
  EXPECT_EQ(d.next(false), character('b'));
  EXPECT_FALSE(d.next(false));
  d.feed("B");
  EXPECT_EQ(d.next(false), Down);
}

}  // namespace
