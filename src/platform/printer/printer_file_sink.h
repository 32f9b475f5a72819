#pragma once
// A printer that is a file: each job's bytes are appended to it.

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/printer/printer.h"
#include "platform/printer/printer_device_sink.h"

class FileSink : public PrinterSink {
 public:
  explicit FileSink(std::string path) : path_(std::move(path)) {}
  ~FileSink() override;

  // Ready (0x90) unless the file's folder is missing.
  uint8_t status() override;
  bool write(uint8_t byte) override;
  // Flushed and synced, so a job is on disk once the next key is awaited. A
  // job that cannot be written whole (a full disk) is said, and what of it
  // was appended is cut off again, so the file holds whole jobs only.
  void closeJob() override;
  void abandonJob() override;

 private:
  bool flush();
  void fail(int err);
  // A FIFO or a device made at the path since (a reader's FIFO, a printer
  // plugged in) is written as a device, never blocking; nullptr while the
  // path is a file. Looked at between jobs.
  PrinterSink* device();

  std::string path_;
  std::unique_ptr<DeviceSink> device_;
  bool deviceJob_ = false;  // the job goes to device_
  int fd_ = -1;
  off_t jobStart_ = 0;  // the file's length before the job
  std::vector<uint8_t> buffer_;
};
