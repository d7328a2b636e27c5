/*
 * The streams are built on three primitives, Read, Write and Seek. The base class derives Size,
 * Position, Remaining and the checked ReadBuffer and WriteBuffer from them, and CopyFrom moves
 * data in 64 KiB chunks through the checked calls. The memory streams share SeekIn and ReadFrom,
 * which clamp positions at 0 but let them pass the end: there reads return 0 and writes fill the
 * gap with zero bytes. TFileStream wraps a POSIX descriptor and retries reads and writes cut short
 * by EINTR.
 */
#include "platform/stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/string_table.h"

const char* const SReadError = "Stream read error";
const char* const SWriteError = "Stream write error";

// ---- TStream

int64_t TStream::Size() {
  // Seeks to the end and back; from position 10 in 100 bytes it returns 100 with the position at
  // 10 again.
  int64_t pos = Seek(0, TSeekOrigin::soCurrent);
  int64_t end = Seek(0, TSeekOrigin::soEnd);
  Seek(pos, TSeekOrigin::soBeginning);
  return end;
}

// Does nothing here; only memory and file streams resize.
void TStream::SetSize(int64_t) {}

// A memory stream's position may lie past its end, hence the clamp at 0.
int64_t TStream::Remaining() { return std::max<int64_t>(0, Size() - Position()); }

void TStream::ReadBuffer(void* buffer, int64_t count) {
  // A count of 0 never calls Read; a short read or a negative count raises.
  if (count < 0 || (count != 0 && Read(buffer, count) != count)) throw EReadError(SReadError);
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
  if (count < 0 || (count != 0 && Write(buffer, count) != count)) throw EWriteError(SWriteError);
}

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
  // A count of 0 rewinds SOURCE and copies all of it; a source of 100 bytes at position 40 copies
  // 100, not 60.
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  int64_t done = 0;
  char buf[65536];
  while (done < count) {
    int64_t n = std::min<int64_t>(count - done, sizeof buf);
    // Raises EReadError when SOURCE ends before COUNT bytes, after the earlier chunks have been
    // written.
    source.ReadBuffer(buf, n);
    WriteBuffer(buf, n);
    done += n;
  }
  return done;
}

// ---- memory streams

namespace {
int64_t SeekIn(int64_t pos, int64_t size, int64_t offset, TSeekOrigin origin) {
  switch (origin) {
    case TSeekOrigin::soBeginning: pos = offset; break;
    case TSeekOrigin::soCurrent: pos += offset; break;
    case TSeekOrigin::soEnd: pos = size + offset; break;
  }
  // Negative results clamp to 0, while results past the end stand; with 10 bytes, Seek(-20, soEnd)
  // gives 0.
  return std::max<int64_t>(0, pos);
}

int64_t ReadFrom(std::string_view data, int64_t& pos, void* buffer, int64_t count) {
  int64_t size = static_cast<int64_t>(data.size());
  if (count <= 0 || pos >= size) return 0;
  int64_t n = std::min(count, size - pos);
  std::memcpy(buffer, data.data() + pos, static_cast<size_t>(n));
  pos += n;
  return n;
}
}  // namespace

int64_t TMemoryStream::Read(void* buffer, int64_t count) { return ReadFrom(data_, pos_, buffer, count); }

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  size_t end = static_cast<size_t>(pos_ + count);
  // Writing past the end zero-fills the gap; with 4 bytes, writing 2 at position 10 leaves 12
  // bytes, with bytes 4 to 9 zero.
  if (end > data_.size()) data_.resize(end, '\0');
  std::memcpy(data_.data() + pos_, buffer, static_cast<size_t>(count));
  pos_ += count;
  return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  pos_ = SeekIn(pos_, Size(), offset, origin);
  return pos_;
}

void TMemoryStream::SetSize(int64_t newSize) {
  data_.resize(static_cast<size_t>(std::max<int64_t>(0, newSize)), '\0');
  // Shrinking pulls the position back to the new end.
  pos_ = std::min<int64_t>(pos_, Size());
}

void TMemoryStream::Clear() {
  data_.clear();
  pos_ = 0;
}

std::string TMemoryStream::TakeBytes() {
  std::string out = std::move(data_);
  // Clear leaves the moved-from string empty and resets the position.
  Clear();
  return out;
}

void TMemoryStream::LoadFromFile(const std::string& fileName) {
  TFileStream file(fileName, fmOpenRead);
  TMemoryStream loaded;
  // Loaded into a separate stream first, so a failed read leaves this stream's bytes as they were.
  loaded.CopyFrom(file, 0);
  data_ = loaded.TakeBytes();
  pos_ = 0;
}

void TMemoryStream::SaveToFile(const std::string& fileName) {
  ReplaceFileFrom(fileName, [this](TStream& file) { file.WriteBuffer(data_); });
}

int64_t TReadOnlyMemoryStream::Read(void* buffer, int64_t count) { return ReadFrom(data_, pos_, buffer, count); }

std::string_view TReadOnlyMemoryStream::ReadRest() {
  // The view points into bytes the stream does not own and stays valid only while they do; at or
  // past the end it is empty.
  const std::string_view rest = pos_ < Size() ? data_.substr(static_cast<size_t>(pos_)) : std::string_view();
  pos_ += static_cast<int64_t>(rest.size());
  return rest;
}

int64_t TReadOnlyMemoryStream::Write(const void*, int64_t) {
  // Always raises; no bytes are ever written.
  throw EStreamError(LoadStr(SReadOnlyStreamWrite));
}

int64_t TReadOnlyMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  pos_ = SeekIn(pos_, Size(), offset, origin);
  return pos_;
}

// ---- TFileStream

TFileStream::TFileStream(const std::string& fileName, unsigned mode) {
  // fmCreate is tested by equality first: its low two bits are 3, which the mask below would open
  // read-only.
  if (mode == fmCreate) {
    fd_ = ::open(fileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) throw EFCreateError(Format("Cannot create file \"%s\". %s", fileName, std::strerror(errno)));
    return;
  }
  // Only the low two bits select the access; 3 falls back to read-only.
  int flags = (mode & 3) == fmOpenWrite ? O_WRONLY : (mode & 3) == fmOpenReadWrite ? O_RDWR : O_RDONLY;
  fd_ = ::open(fileName.c_str(), flags | O_CLOEXEC);
  if (fd_ < 0) throw EFOpenError(Format("Cannot open file \"%s\". %s", fileName, std::strerror(errno)));
}

TFileStream::~TFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

int64_t TFileStream::Read(void* buffer, int64_t count) {
  int64_t done = 0;
  while (done < count) {
    ssize_t n = ::read(fd_, static_cast<char*>(buffer) + done, static_cast<size_t>(count - done));
    // End of file or any other error stops the loop and returns the partial count, which
    // ReadBuffer turns into EReadError.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
  int64_t done = 0;
  while (done < count) {
    ssize_t n = ::write(fd_, static_cast<const char*>(buffer) + done, static_cast<size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET : origin == TSeekOrigin::soCurrent ? SEEK_CUR : SEEK_END;
  off_t r = ::lseek(fd_, static_cast<off_t>(offset), whence);
  // A failed lseek returns -1 rather than raising.
  return r < 0 ? -1 : static_cast<int64_t>(r);
}

void TFileStream::SetSize(int64_t newSize) {
  // A failed truncate raises EWriteError, unlike the base class's silent no-op.
  if (::ftruncate(fd_, static_cast<off_t>(newSize)) != 0) throw EWriteError(SWriteError);
}

bool TFileStream::Sync() { return ::fsync(fd_) == 0; }
