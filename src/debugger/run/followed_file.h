#pragma once
// A file perl appends to while the IDE reads it (a run's output or errors), kept within a
// bound of disk however long the run writes: what was read is given back to the disk by a
// hole punched over it (the file keeps its size, so every offset stays valid and perl goes on
// appending), and when more waits unread than the window can use, the oldest of it is passed
// over, so that what is read next is the newest.
#include <cstddef>
#include <string>

class TFollowedFile {
 public:
  // A new run's file, read from its start.
  void Follow(std::string path);
  const std::string& Path() const { return path_; }
  // The bytes added since the last read, at most MAXBYTES.
  std::string Read(size_t maxBytes);
  // The same, appended to OUT; answers how many bytes came.
  size_t ReadInto(std::string& out, size_t maxBytes);
  // Bytes that wait unread.
  long long Unread() const;
  // True when bytes wait unread.
  bool Grew() const;
  long long Seen() const { return seen_; }
  // When more than SKIPAT bytes wait unread, passes over all but about the last KEEP of them,
  // to the start of a line when one begins near there. Answers how many bytes went unread.
  long long PassOverOldest(long long skipAt, long long keep);
  // Gives the disk that holds what was read back to the system, in whole blocks, once at
  // least a megabyte of it waits.
  void ReleaseRead();
  // The run is over: the file is emptied (it stays, empty, for the protocol).
  void ReleaseAll();

 private:
  std::string path_;
  long long seen_ = 0;      // bytes read (or passed over)
  long long released_ = 0;  // bytes from the start whose disk was given back
};
