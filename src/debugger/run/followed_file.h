#pragma once
// A file perl appends to while the IDE reads it (a run's output or errors), kept within a
// bound of disk however long the run writes: what was read is given back to the disk by a
// hole punched over it (the file keeps its size, so every offset stays valid and perl goes on
// appending), and when more waits unread than the window can use, the oldest of it is passed
// over, so that what is read next is the newest. The writer's failed appends cannot be seen
// from here, but what makes them fail can: a disk with no room left, a file at the size a
// process may write.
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
  // Looks whether the writer's appends are refused now; at the end of a run, before any of its
  // files is released (which would make room on their disk).
  void LookForRefusal();
  // Why the writer's appends may have been refused since Follow, as seen whenever bytes were
  // read and by LookForRefusal: the disk holding the file had no room left ("No space left on
  // device"), or the file had reached the size a process may write ("File too large", the
  // limit the writer inherits from this process). Empty when neither was seen; taken once.
  std::string TakeRefusal();

 private:
  std::string path_;
  long long seen_ = 0;      // bytes read (or passed over)
  long long released_ = 0;  // bytes from the start whose disk was given back
  long long looked_ = 0;    // bytes read when the writer's room was last looked at
  bool following_ = false;  // between Follow and ReleaseAll
  std::string refusal_;
};
