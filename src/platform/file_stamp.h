#pragma once
// What a file is from outside, without reading it: its write time, size, identity (device
// and inode) and the time its inode last changed. A program remembers the stamp of the file
// it loaded or last saved, and a later stamp that differs tells it that another program wrote
// the file since. The change time is in it because a program can put the write time back
// (`touch -r`) after rewriting the file with as many bytes, but every write moves the change
// time, and nothing can set it back; so the stamp of one's own save is taken after the write.
#include <cstdint>
#include <string>

struct TFileStamp {
  bool Exists = false;  // false: nothing under the name (or nothing that could be looked at)
  int64_t Seconds = 0, Nanoseconds = 0;  // last write
  int64_t Size = 0;
  uint64_t Device = 0, Inode = 0;
  int64_t ChangeSeconds = 0, ChangeNanoseconds = 0;  // last change of the inode (writes, renames, modes)
  bool operator==(const TFileStamp&) const = default;
};

// The stamp of the file PATH now (links followed).
TFileStamp FileStampOf(const std::string& path);

// Asked before a save writes over a file that another program changed since it was loaded or
// last saved (NAME: its file name). Yes writes over it, No leaves the file as it is.
std::string ChangedOutsideQuestion(const std::string& name);
