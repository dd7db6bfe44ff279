#include "coredriver/NetworkError.h"

#include <cerrno>
#include <utility>

namespace coredriver {

namespace {

struct ErrorText {
  std::int32_t code;
  const wchar_t* text;
};

// Searched from "Unknown" on by the socket error log.
constexpr ErrorText kErrorTexts[] = {
    {0, L"No error"},
    {-1, L"Unknown"},
    {10004, L"Interrupted system call"},
    {10009, L"Bad file number"},
    {10013, L"Permission denied"},
    {10014, L"Bad address"},
    {10022, L"Invalid argument"},
    {10024, L"Too many open sockets"},
    {10035, L"Operation would block"},
    {10036, L"Operation now in progress"},
    {10037, L"Operation already in progress"},
    {10038, L"Socket operation on non-socket"},
    {10039, L"Destination address required"},
    {10040, L"Message too long"},
    {10041, L"Protocol wrong type for socket"},
    {10042, L"Bad protocol option"},
    {10043, L"Protocol not supported"},
    {10044, L"Socket type not supported"},
    {10045, L"Operation not supported on socket"},
    {10046, L"Protocol family not supported"},
    {10047, L"Address family not supported"},
    {10048, L"Address already in use"},
    {10049, L"Can't assign requested address"},
    {10050, L"Network is down"},
    {10051, L"Network is unreachable"},
    {10052, L"Net connection reset"},
    {10053, L"Software caused connection abort"},
    {10054, L"Connection reset by peer"},
    {10055, L"No buffer space available"},
    {10056, L"Socket is already connected"},
    {10057, L"Socket is not connected"},
    {10058, L"Can't send after socket shutdown"},
    {10059, L"Too many references, can't splice"},
    {10060, L"Connection timed out"},
    {10061, L"Connection refused"},
    {10062, L"Too many levels of symbolic links"},
    {10063, L"File name too long"},
    {10064, L"Host is down"},
    {10065, L"No route to host"},
    {10066, L"Directory not empty"},
    {10067, L"Too many processes"},
    {10068, L"Too many users"},
    {10069, L"Disc quota exceeded"},
    {10070, L"Stale NFS file handle"},
    {10071, L"Too many levels of remote in path"},
    {10091, L"Network subsystem is unavailable"},
    {10092, L"Winsock version not supported"},
    {10093, L"Winsock not yet initialized"},
    {11001, L"Host not found"},
    {11002, L"Non-authoritative host not found"},
    {11003, L"Non-recoverable errors"},
    {11004, L"Valid name, no data record of requested type"},
    {10101, L"Graceful disconnect in progress"},
    {10107, L"System call failure"},
    {8, L"Insufficient memory available"},
    {995, L"Overlapped operation aborted"},
    {996, L"Overlapped I/O object not signalled"},
    {997, L"Overlapped I/O will complete later"},
    {87, L"One or more parameters are invalid"},
    {6, L"Event object handle not valid"},
};

constexpr std::pair<int, std::int32_t> kSystemErrors[] = {
    {EINTR, 10004},         {EBADF, 10009},           {EACCES, 10013},          {EFAULT, 10014},
    {EINVAL, 10022},        {EMFILE, 10024},          {EWOULDBLOCK, 10035},     {EINPROGRESS, 10036},
    {EALREADY, 10037},      {ENOTSOCK, 10038},        {EDESTADDRREQ, 10039},    {EMSGSIZE, 10040},
    {EPROTOTYPE, 10041},    {ENOPROTOOPT, 10042},     {EPROTONOSUPPORT, 10043}, {ESOCKTNOSUPPORT, 10044},
    {EOPNOTSUPP, 10045},    {EPFNOSUPPORT, 10046},    {EAFNOSUPPORT, 10047},    {EADDRINUSE, 10048},
    {EADDRNOTAVAIL, 10049}, {ENETDOWN, 10050},        {ENETUNREACH, 10051},     {ENETRESET, 10052},
    {ECONNABORTED, 10053},  {ECONNRESET, 10054},      {ENOBUFS, 10055},         {EISCONN, 10056},
    {ENOTCONN, 10057},      {ESHUTDOWN, 10058},       {EPIPE, 10058},           {ETOOMANYREFS, 10059},
    {ETIMEDOUT, 10060},     {ECONNREFUSED, 10061},    {ELOOP, 10062},           {ENAMETOOLONG, 10063},
    {EHOSTDOWN, 10064},     {EHOSTUNREACH, 10065},    {ENOTEMPTY, 10066},       {EUSERS, 10068},
    {EDQUOT, 10069},        {ESTALE, 10070},          {EREMOTE, 10071},         {ENOMEM, 8},
};

}  // namespace

std::optional<std::int32_t> socketErrorCode(int systemError) {
  for (const auto& [error, code] : kSystemErrors) {
    if (error == systemError) return code;
  }
  return std::nullopt;
}

std::optional<std::wstring> socketErrorText(std::int32_t code, bool fromUnknown) {
  for (std::size_t i = fromUnknown ? 1 : 0; i < std::size(kErrorTexts); ++i) {
    if (kErrorTexts[i].code == code) return std::wstring(kErrorTexts[i].text);
  }
  return std::nullopt;
}

std::wstring NetworkExceptionImpl::describe(int systemError) {
  const auto code = socketErrorCode(systemError);
  const auto text = code ? socketErrorText(*code) : std::nullopt;
  if (!text) return L"Unknown network exception";
  return *text + L", error code " + std::to_wstring(*code);
}

NetworkExceptionImpl::NetworkExceptionImpl(int systemError) : ExceptionImpl(describe(systemError)) {}

}  // namespace coredriver
