/*
 * Turns an errno value into a fixed Russian phrase through one switch. Codes that mean the same to
 * the user share a phrase, and a code with no case reaches the default, which builds a phrase
 * around its name or number. The argument alone decides the result and errno is not read here, so
 * a caller must save errno before another call can overwrite it.
 */
#include "platform/files/system_error_text.h"

#include <cerrno>
#include <cstring>

std::string systemErrorText(int err) {
  switch (err) {
    case ENOENT:
      return "нет такого файла или папки";
    case ENOTDIR:
      return "в пути есть не папка";
    case EISDIR:
      return "это папка";
    case EACCES:
    case EPERM:
      return "нет прав доступа";
    case EROFS:
      return "файловая система только для чтения";
    case ENOSPC:
      return "нет места на диске";
    case EDQUOT:
      return "исчерпана квота диска";
    case EFBIG:
      return "файл слишком велик";
    case EIO:
      return "ошибка ввода-вывода";
    case ENXIO:
    case ENODEV:
      return "устройство не найдено";
    case EBUSY:
      return "устройство занято";
    case EPIPE:
      return "получатель закрыл канал";
    case ENAMETOOLONG:
      return "слишком длинное имя";
    case EMFILE:
    case ENFILE:
      return "слишком много открытых файлов";
    case ENOMEM:
      return "не хватает памяти";
    // On Linux EWOULDBLOCK is the same number as EAGAIN, so it is answered here too; a case of its
    // own would be a duplicate and would not compile.
    case EAGAIN:
      return "получатель не принимает данные";
    case ETIMEDOUT:
      return "истекло время ожидания";
    case EEXIST:
      return "это имя уже занято";
    case ELOOP:
      return "символические ссылки идут по кругу";
    case ETXTBSY:
      return "файл занят выполняемой программой";
    case EXDEV:
      return "файл и папка на разных дисках";
    case ENOTEMPTY:
      return "папка не пуста";
    case EMLINK:
      return "в папке слишком много ссылок";
    case EOVERFLOW:
      return "файл слишком велик для этой программы";
    case EINTR:
      return "операция прервана";
    case ENOEXEC:
      return "файл не является программой";
    case E2BIG:
      return "слишком длинная команда";
    case ECHILD:
      return "команда печати потеряна";
    case EBADF:
    case EINVAL:
      return "устройство или файл этого не позволяет";
    case ESPIPE:
      return "в канал нельзя писать с места";
    // On Linux this is also EOPNOTSUPP, so that name cannot have a separate case.
    case ENOTSUP:
      return "файловая система этого не поддерживает";
    case ENOSYS:
      return "система этого не поддерживает";
    case ESTALE:
      return "сетевой файл исчез с сервера";
    case ENOLCK:
      return "нет свободных блокировок файлов";
    case ECONNREFUSED:
      return "соединение отвергнуто";
    case ECONNRESET:
    case ENOTCONN:
    case ESHUTDOWN:
      return "соединение прервано";
    case EHOSTUNREACH:
    case ENETUNREACH:
      return "сеть недоступна";
    case ENOMEDIUM:
      return "в устройстве нет носителя";
    case ECANCELED:
      return "операция отменена";
    default: {
      // Still words, not a bare number; the system's own name of the error
      // is for whoever is asked to help.
#ifdef __GLIBC__
      const char* name = strerrorname_np(err);
#else
      const char* name = nullptr;  // the browser build's C library names none
#endif
      // The name is null for a number the C library does not know, and a std::string must not be
      // built from null, so the number stands in: 9999 ends in "(9999)", while EPROTO with glibc
      // ends in "(EPROTO)".
      return std::string("непредвиденный отказ системы (") +
             (name ? std::string(name) : std::to_string(err)) + ")";
    }
  }
}
