#pragma once
// Byte streams of the class library: an abstract stream with checked buffer reads and
// writes, a growable memory stream, a read-only view of bytes, and a file stream.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/exceptions.h"

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream : public TObject {
 public:
  // Reads up to COUNT bytes; returns how many were read.
  virtual int64_t Read(void* buffer, int64_t count) = 0;
  // Writes up to COUNT bytes; returns how many were written.
  virtual int64_t Write(const void* buffer, int64_t count) = 0;
  // Moves the position; returns the new position.
  virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
  virtual int64_t Size();
  virtual void SetSize(int64_t newSize);

  int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
  void SetPosition(int64_t pos) { Seek(pos, TSeekOrigin::soBeginning); }
  // Bytes between the position and the end, never negative.
  int64_t Remaining();

  // Reads exactly COUNT bytes or raises EReadError "Stream read error".
  void ReadBuffer(void* buffer, int64_t count);
  // Writes exactly COUNT bytes or raises EWriteError "Stream write error".
  void WriteBuffer(const void* buffer, int64_t count);
  void WriteBuffer(std::string_view bytes) { WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size())); }
  // Copies COUNT bytes from SOURCE's position (0: all of SOURCE from its start).
  int64_t CopyFrom(TStream& source, int64_t count);

  const char* ClassName() const override { return "TStream"; }
};

extern const char* const SReadError;   // "Stream read error"
extern const char* const SWriteError;  // "Stream write error"

// A growable stream in memory.
class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::string bytes) : data_(std::move(bytes)) {}

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return static_cast<int64_t>(data_.size()); }
  void SetSize(int64_t newSize) override;
  void Clear();

  const char* Memory() const { return data_.data(); }
  const std::string& Bytes() const { return data_; }
  std::string TakeBytes();

  // Whole-file helpers; raise EFOpenError / EFCreateError. A save replaces the file as a
  // user's file is saved (ReplaceFileFrom, platform/atomic_file.h): a failed one leaves it
  // as it was.
  void LoadFromFile(const std::string& fileName);
  void SaveToFile(const std::string& fileName);

  const char* ClassName() const override { return "TMemoryStream"; }

 private:
  std::string data_;
  int64_t pos_ = 0;
};

// A stream over bytes it does not own; writes raise EStreamError.
class TReadOnlyMemoryStream : public TStream {
 public:
  explicit TReadOnlyMemoryStream(std::string_view bytes) : data_(bytes) {}

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return static_cast<int64_t>(data_.size()); }
  // Reads everything from the position to the end without copying: the answer views the
  // bytes the stream was made over.
  std::string_view ReadRest();

  const char* ClassName() const override { return "TReadOnlyMemoryStream"; }

 private:
  std::string_view data_;
  int64_t pos_ = 0;
};

// File open modes of the class library.
enum TFileMode : unsigned {
  fmOpenRead = 0x0000,
  fmOpenWrite = 0x0001,
  fmOpenReadWrite = 0x0002,
  fmCreate = 0xFFFF,
};

// A stream on a file. fmCreate creates or truncates; the others open an existing file.
class TFileStream : public TStream {
 public:
  TFileStream(const std::string& fileName, unsigned mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  void SetSize(int64_t newSize) override;
  // Flushes the file's data to the disk; false when that fails.
  bool Sync();

  const char* ClassName() const override { return "TFileStream"; }

 private:
  int fd_ = -1;
};
