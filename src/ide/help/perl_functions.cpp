// The built-in Perl function texts: the names the pop-up list offers and the help key
// recognises, and the argument forms the prompt shows.
#include "ide/help/perl_functions.h"

#include <iterator>
#include <string_view>

namespace {
// The names in the order the pop-up list shows them, alphabetical. They feed both the name text
// and PerlFunctionListNames. The signature table below is separate, so a name can be listed here
// without a signature (time) or have a signature without being listed (sysseek).
constexpr std::string_view kNames[] = {
    "abs", "accept", "alarm", "atan2", "bind", "binmode", "bless", "caller", "chdir", "chmod", "chomp",
    "chop", "chown", "chr", "chroot", "close", "closedir", "connect", "continue", "cos", "crypt", "dbmclose",
    "dbmopen", "defined", "delete", "die", "do", "dump", "each", "endgrent", "endhostent", "endnetent",
    "endprotoent", "endpwent", "endservent", "eof", "eval", "exec", "exists", "exit", "exp", "fcntl",
    "fileno", "flock", "fork", "format", "formline", "getc", "getgrent", "getgrgid", "getgrnam",
    "gethostbyaddr", "gethostbyname", "gethostent", "getlogin", "getnetbyaddr", "getnetbyname", "getnetent",
    "getpeername", "getpgrp", "getppid", "getpriority", "getprotobyname", "getprotobynumber", "getprotoent",
    "getpwent", "getpwnam", "getpwuid", "getservbyname", "getservbyport", "getservent", "getsockname",
    "getsockopt", "glob", "gmtime", "goto", "grep", "hex", "import", "index", "int", "ioctl", "join", "keys",
    "kill", "last", "lc", "lcfirst", "length", "link", "listen", "local", "localtime", "log", "lstat", "map",
    "mkdir", "msgctl", "msgget", "msgrcv", "msgsnd", "my", "next", "no", "oct", "open", "opendir", "ord",
    "pack", "package", "pipe", "pop", "pos", "print", "printf", "prototype", "push", "quotemeta", "rand",
    "read", "readdir", "readline", "readlink", "readpipe", "recv", "redo", "ref", "rename", "require",
    "reset", "return", "reverse", "rewinddir", "rindex", "rmdir", "scalar", "seek", "seekdir", "select",
    "semctl", "semget", "semop", "send", "setgrent", "sethostent", "setnetent", "setpgrp", "setpriority",
    "setprotoent", "setpwent", "setservent", "setsockopt", "shift", "shmctl", "shmget", "shmread",
    "shmwrite", "shutdown", "sin", "sleep", "socket", "socketpair", "sort", "splice", "split", "sprintf",
    "sqrt", "srand", "stat", "study", "sub", "substr", "symlink", "syscall", "sysopen", "sysread", "system",
    "syswrite", "tell", "telldir", "tie", "tied", "time", "times", "truncate", "uc", "ucfirst", "umask",
    "undef", "unlink", "unpack", "unshift", "untie", "use", "utime", "values", "vec", "wait", "waitpid",
    "wantarray", "warn", "write",
};

// One entry per line of the function reference; " / " separates the forms of one entry.
constexpr std::string_view kSignatures[] = {
    "-X FILEHANDLE",
    "-X EXPR",
    "abs VALUE",
    "accept NEWSOCKET,GENERICSOCKET",
    "alarm SECONDS",
    "atan2 Y,X",
    "bind SOCKET,NAME",
    "binmode FILEHANDLE",
    "bless REF,CLASSNAME / bless REF",
    "caller EXPR",
    "chdir EXPR",
    "chmod LIST",
    "chomp VARIABLE",
    "chomp LIST",
    "chop VARIABLE",
    "chop LIST",
    "chown LIST",
    "chr NUMBER",
    "chroot FILENAME",
    "close FILEHANDLE",
    "closedir DIRHANDLE",
    "connect SOCKET,NAME",
    "continue BLOCK",
    "cos EXPR",
    "crypt PLAINTEXT,SALT",
    "dbmclose HASH",
    "dbmopen HASH,DBNAME,MODE",
    "defined EXPR",
    "delete EXPR",
    "die LIST",
    "do BLOCK / do SUBROUTINE LIST / do EXPR",
    "dump LABEL",
    "each HASH",
    "eof FILEHANDLE",
    "eval EXPR / eval BLOCK",
    "exec LIST / exec PROGRAM LIST",
    "exists EXPR",
    "exit EXPR",
    "exp EXPR",
    "fcntl FILEHANDLE,FUNCTION,SCALAR",
    "fileno FILEHANDLE",
    "flock FILEHANDLE,OPERATION",
    "formline PICTURE,LIST",
    "getc FILEHANDLE",
    "getpeername SOCKET",
    "getpgrp PID",
    "getpriority WHICH,WHO",
    "getpwnam NAME",
    "getgrnam NAME",
    "gethostbyname NAME",
    "getnetbyname NAME",
    "getprotobyname NAME",
    "getpwuid UID",
    "getgrgid GID",
    "getservbyname NAME,PROTO",
    "gethostbyaddr ADDR,ADDRTYPE",
    "getnetbyaddr ADDR,ADDRTYPE",
    "getprotobynumber NUMBER",
    "getservbyport PORT,PROTO",
    "sethostent STAYOPEN",
    "setnetent STAYOPEN",
    "setprotoent STAYOPEN",
    "setservent STAYOPEN",
    "getsockname SOCKET",
    "getsockopt SOCKET,LEVEL,OPTNAME",
    "glob EXPR",
    "gmtime EXPR",
    "goto LABEL / goto EXPR",
    "grep BLOCK LIST / grep EXPR,LIST",
    "hex EXPR",
    "index STR,SUBSTR,POSITION / index STR,SUBSTR",
    "int EXPR",
    "ioctl FILEHANDLE,FUNCTION,SCALAR",
    "join EXPR,LIST",
    "keys HASH",
    "kill LIST",
    "last LABEL",
    "lc EXPR",
    "lcfirst EXPR",
    "length EXPR",
    "link OLDFILE,NEWFILE",
    "listen SOCKET,QUEUESIZE",
    "local EXPR",
    "localtime EXPR",
    "log EXPR",
    "lstat FILEHANDLE",
    "lstat EXPR",
    "map BLOCK LIST",
    "map EXPR,LIST",
    "mkdir FILENAME,MODE",
    "msgctl ID,CMD,ARG",
    "msgget KEY,FLAGS",
    "msgsnd ID,MSG,FLAGS",
    "msgrcv ID,VAR,SIZE,TYPE,FLAGS",
    "my EXPR",
    "next LABEL",
    "no Module LIST",
    "oct EXPR",
    "open FILEHANDLE,EXPR",
    "open FILEHANDLE",
    "opendir DIRHANDLE,EXPR",
    "ord EXPR",
    "pack TEMPLATE,LIST",
    "package NAMESPACE",
    "pipe READHANDLE,WRITEHANDLE",
    "pop ARRAY",
    "pos SCALAR",
    "print FILEHANDLE LIST / print LIST",
    "printf FILEHANDLE FORMAT, LIST / printf FORMAT, LIST",
    "prototype FUNCTION",
    "push ARRAY,LIST",
    "quotemeta EXPR",
    "rand EXPR",
    "read FILEHANDLE,SCALAR,LENGTH,OFFSET / read FILEHANDLE,SCALAR,LENGTH",
    "readdir DIRHANDLE",
    "readline EXPR",
    "readlink EXPR",
    "readpipe EXPR",
    "recv SOCKET,SCALAR,LENGTH,FLAGS",
    "redo LABEL",
    "ref EXPR",
    "rename OLDNAME,NEWNAME",
    "require EXPR",
    "reset EXPR",
    "return EXPR",
    "reverse LIST",
    "rewinddir DIRHANDLE",
    "rindex STR,SUBSTR,POSITION / rindex STR,SUBSTR",
    "rmdir FILENAME",
    "scalar EXPR",
    "seek FILEHANDLE,POSITION,WHENCE",
    "seekdir DIRHANDLE,POS",
    "select FILEHANDLE / select RBITS,WBITS,EBITS,TIMEOUT",
    "semctl ID,SEMNUM,CMD,ARG",
    "semget KEY,NSEMS,FLAGS",
    "semop KEY,OPSTRING",
    "send SOCKET,MSG,FLAGS,TO / send SOCKET,MSG,FLAGS",
    "setpgrp PID,PGRP",
    "setpriority WHICH,WHO,PRIORITY",
    "setsockopt SOCKET,LEVEL,OPTNAME,OPTVAL",
    "shift ARRAY",
    "shmctl ID,CMD,ARG",
    "shmget KEY,SIZE,FLAGS",
    "shmread ID,VAR,POS,SIZE",
    "shmwrite ID,STRING,POS,SIZE",
    "shutdown SOCKET,HOW",
    "sin EXPR",
    "sleep EXPR",
    "socket SOCKET,DOMAIN,TYPE,PROTOCOL",
    "socketpair SOCKET1,SOCKET2,DOMAIN,TYPE,PROTOCOL",
    "sort SUBNAME LIST / sort BLOCK LIST / sort LIST",
    "splice ARRAY,OFFSET,LENGTH,LIST / splice ARRAY,OFFSET,LENGTH / splice ARRAY,OFFSET",
    "split /PATTERN/,EXPR,LIMIT / split /PATTERN/,EXPR / split /PATTERN/",
    "sprintf FORMAT,LIST",
    "sqrt EXPR",
    "srand EXPR",
    "stat FILEHANDLE / stat EXPR",
    "study SCALAR",
    "sub BLOCK / sub NAME / sub NAME BLOCK",
    "substr EXPR,OFFSET,LEN,REPLACEMENT / substr EXPR,OFFSET,LEN / substr EXPR,OFFSET",
    "symlink OLDFILE,NEWFILE",
    "syscall LIST",
    "sysopen FILEHANDLE,FILENAME,MODE / sysopen FILEHANDLE,FILENAME,MODE,PERMS",
    "sysread FILEHANDLE,SCALAR,LENGTH,OFFSET / sysread FILEHANDLE,SCALAR,LENGTH",
    "sysseek FILEHANDLE,POSITION,WHENCE",
    "system LIST / system PROGRAM LIST",
    "syswrite FILEHANDLE,SCALAR,LENGTH,OFFSET / syswrite FILEHANDLE,SCALAR,LENGTH / syswrite FILEHANDLE,SCALAR",
    "tell FILEHANDLE",
    "telldir DIRHANDLE",
    "tie VARIABLE,CLASSNAME,LIST",
    "tied VARIABLE",
    "truncate FILEHANDLE,LENGTH / truncate EXPR,LENGTH",
    "uc EXPR",
    "ucfirst EXPR",
    "umask EXPR",
    "undef EXPR",
    "unlink LIST",
    "unpack TEMPLATE,EXPR",
    "untie VARIABLE",
    "unshift ARRAY,LIST",
    "use Module LIST / use Module / use Module VERSION LIST / use VERSION",
    "utime LIST",
    "values HASH",
    "vec EXPR,OFFSET,BITS",
    "waitpid PID,FLAGS",
    "warn LIST",
    "write FILEHANDLE / write EXPR",
};

// Joins the names into one text that starts with a blank and has one blank after each name, so
// every name stands between blanks: " xor abs accept ... write ". IsPerlFunction relies on this to
// match whole names only.
std::string BuildNameText() {
  // xor leads the text, so the help key knows it even though the pop-up list, which copies kNames
  // alone, does not offer it.
  std::string text = " xor ";
  for (std::string_view name : kNames) {
    text += name;
    text += ' ';
  }
  return text;
}

// Each entry: a blank, its forms joined by " \n " (one per line in the prompt), a blank;
// entries joined by "<".
std::string BuildSignatureText() {
  // Example: "bless REF,CLASSNAME / bless REF" becomes " bless REF,CLASSNAME \n bless REF ", and
  // the next entry follows after "<".
  std::string text;
  for (std::string_view entry : kSignatures) {
    // '<' goes only between entries, never before the first or after the last, so
    // PerlFunctionPrompt can end an entry at the next '<' or at the end of the text.
    if (!text.empty()) text += '<';
    // The leading blank lets the entry's first word be found with the key " WORD ".
    text += ' ';
    // Splits the entry at each " / ": cut is where the separator starts, and the text from FROM up
    // to cut is one form.
    for (size_t from = 0;;) {
      const size_t cut = entry.find(" / ", from);
      // When no separator is left, npos as the length takes the rest of the entry.
      text += entry.substr(from, cut == std::string_view::npos ? std::string_view::npos : cut - from);
      if (cut == std::string_view::npos) break;
      text += " \n ";
      // Skips the three characters of " / "; in the bless example the first cut is 19, so the
      // second form starts at 22.
      from = cut + 3;
    }
    // The closing blank mirrors the opening one, so the last word of every entry is also followed
    // by a blank.
    text += ' ';
  }
  return text;
}
}  // namespace

// Built on the first call only; C++ lets just one thread initialise a function-local static, and
// the reference stays valid until the program ends.
const std::string& PerlFunctionNameText() {
  static const std::string text = BuildNameText();
  return text;
}

// Built once in the same way as the name text; PerlFunctionPrompt searches this text on every call
// rather than rebuilding it.
const std::string& PerlSignatureText() {
  static const std::string text = BuildSignatureText();
  return text;
}

// A fresh copy of kNames in table order, without the xor that the name text adds.
std::vector<std::string> PerlFunctionListNames() { return {std::begin(kNames), std::end(kNames)}; }

bool IsPerlFunction(std::string_view word) {
  // An empty word would make the key two blanks, which never occur side by side in the name text;
  // it is rejected before any search.
  if (word.empty()) return false;
  // The blanks on both sides make the match whole-word: "lc" finds " lc " but not the start of "
  // lcfirst ", and "chom" finds nothing.
  std::string key = " ";
  key += word;
  key += ' ';
  return PerlFunctionNameText().find(key) != std::string::npos;
}

std::string PerlFunctionPrompt(std::string_view word) {
  // Words over kPromptWordMax characters and words holding a line break are refused before
  // searching. A word of just "\n" would otherwise form the key " \n ", which is the separator
  // between forms.
  if (word.empty() || word.size() > kPromptWordMax || word.find_first_of("\r\n") != std::string_view::npos)
    return {};
  std::string key = " ";
  key += word;
  key += ' ';
  const std::string& text = PerlSignatureText();
  // The first occurrence wins: chomp has two entries, "chomp VARIABLE" and "chomp LIST", and only
  // the first is ever returned.
  const size_t at = text.find(key);
  if (at == std::string::npos) return {};
  // No '<' after the match means the word sits in the last entry, which runs to the end of the
  // text.
  const size_t end = text.find('<', at);
  // The result keeps the blank before the word and the one closing the entry: "index" gives "
  // index STR,SUBSTR,POSITION \n index STR,SUBSTR ".
  return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
}
