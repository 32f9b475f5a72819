#pragma once
// A printer that is a file: each job's bytes are appended to it.

#include <string>
#include <vector>

#include "platform/printer.h"

class FileSink : public PrinterSink {
 public:
  explicit FileSink(std::string path) : path_(std::move(path)) {}
  ~FileSink() override;

  // Ready (0x90) while the file can be opened for appending.
  uint8_t status() override;
  bool write(uint8_t byte) override;
  // Flushed and synced, so a job is on disk once the next key is awaited.
  void closeJob() override;
  void abandonJob() override;

 private:
  bool flush();

  std::string path_;
  int fd_ = -1;
  std::vector<uint8_t> buffer_;
};
