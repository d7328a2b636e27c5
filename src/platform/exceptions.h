#pragma once
// Root of the object and exception hierarchy, and the class library's formatted messages.
#include <cstdio>
#include <exception>
#include <string>
#include <type_traits>
#include <utility>

// The common base of persistable and named objects; ClassName gives the name that
// messages such as "Cannot assign a %s to %s" show.
class TObject {
 public:
  virtual ~TObject() = default;
  virtual const char* ClassName() const { return "TObject"; }
};

namespace format_detail {
inline const char* arg(const std::string& s) { return s.c_str(); }
template <typename T>
T arg(T v) requires std::is_arithmetic_v<T> || std::is_pointer_v<T> { return v; }
}  // namespace format_detail

// printf-style formatting that also takes std::string for %s.
template <typename... Args>
std::string Format(const char* fmt, const Args&... args) {
  int n = std::snprintf(nullptr, 0, fmt, format_detail::arg(args)...);
  if (n <= 0) return {};
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), fmt, format_detail::arg(args)...);
  out.resize(static_cast<size_t>(n));
  return out;
}
inline std::string Format(const char* fmt) { return fmt; }

// The class library's base exception: a message text.
class Exception : public std::exception, public TObject {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }
  const char* ClassName() const override { return "Exception"; }

 private:
  std::string message_;
};

// Declares exception class NAME derived from BASE with ClassName "NAME".
#define QM_DECLARE_EXCEPTION(Name, Base)                          \
  class Name : public Base {                                      \
   public:                                                        \
    using Base::Base;                                             \
    const char* ClassName() const override { return #Name; }     \
  }

// Class library stream errors.
QM_DECLARE_EXCEPTION(EStreamError, Exception);
QM_DECLARE_EXCEPTION(EFilerError, EStreamError);
QM_DECLARE_EXCEPTION(EReadError, EFilerError);
QM_DECLARE_EXCEPTION(EWriteError, EFilerError);
QM_DECLARE_EXCEPTION(EFCreateError, EStreamError);
QM_DECLARE_EXCEPTION(EFOpenError, EStreamError);
QM_DECLARE_EXCEPTION(EOutOfMemory, Exception);
QM_DECLARE_EXCEPTION(EConvertError, Exception);

// Editor pack exceptions.
QM_DECLARE_EXCEPTION(EVizodiVidu, Exception);
QM_DECLARE_EXCEPTION(EKeywords, EVizodiVidu);
QM_DECLARE_EXCEPTION(EKeyControllerException, EVizodiVidu);
QM_DECLARE_EXCEPTION(EAmbiguousKeyPair, EKeyControllerException);
QM_DECLARE_EXCEPTION(EFileSaveError, EVizodiVidu);
QM_DECLARE_EXCEPTION(ESYM_COMP_ERROR, EVizodiVidu);
QM_DECLARE_EXCEPTION(EVizodiViduParserError, Exception);
QM_DECLARE_EXCEPTION(ECompressorException, Exception);
QM_DECLARE_EXCEPTION(ECompressorKHCompressor, Exception);
QM_DECLARE_EXCEPTION(ElzhException, Exception);
QM_DECLARE_EXCEPTION(EColorArrayIndexError, Exception);
