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
    case EAGAIN:
      return "получатель не принимает данные";
    case ETIMEDOUT:
      return "истекло время ожидания";
    default:
      return std::string("системная ошибка ") + std::to_string(err) + " (" + std::strerror(err) +
             ")";
  }
}
