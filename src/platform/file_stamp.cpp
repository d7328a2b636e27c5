/*
 * Fills a TFileStamp from stat, following links, and words the question asked before saving over a
 * file that another program has changed.
 */
#include "platform/file_stamp.h"

#include <sys/stat.h>

TFileStamp FileStampOf(const std::string& path) {
  struct stat st {};
  TFileStamp stamp;
  // A failed stat, whatever its cause, returns the default stamp, so Exists is false and every
  // number is zero.
  if (::stat(path.c_str(), &st) != 0) return stamp;
  stamp.Exists = true;
  stamp.Seconds = st.st_mtim.tv_sec;
  stamp.Nanoseconds = st.st_mtim.tv_nsec;
  stamp.Size = st.st_size;
  stamp.Device = st.st_dev;
  stamp.Inode = st.st_ino;
  stamp.ChangeSeconds = st.st_ctim.tv_sec;
  stamp.ChangeNanoseconds = st.st_ctim.tv_nsec;
  return stamp;
}

std::string ChangedOutsideQuestion(const std::string& name) {
  return name +
         " has been changed by another application since Quillmate loaded or saved it. Do you want to save over "
         "it?\n\nYes replaces the file with your text. No leaves the file as the other application wrote it and "
         "keeps your changes here unsaved (Save As can keep them under another name).";
}
