// Fuzzes the key store: value files of any content as another program or a
// damaged disk may leave them, and keys and value names of any text handed to
// it. Besides the sanitizers, it checks that nothing is ever created outside
// the store's folder and that what was written reads back.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/registry.h"
#include "platform/text.h"
#include "zelk_fuzz.h"

namespace {

namespace stdfs = std::filesystem;

// The store is <sandbox>/registry; the sandbox must never hold anything else.
stdfs::path sandbox;
stdfs::path store;

using zelkfuzz::check;

void checkSandbox() {
  for (const auto& entry : stdfs::directory_iterator(sandbox)) check(entry.path() == store);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sandbox = zelkfuzz::scratchFolder("zelk-keystore-fuzz");
  store = sandbox / "registry";
  ::setenv("ZELK_REGISTRY_ROOT", store.c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::error_code ignored;
  stdfs::remove_all(store, ignored);
  stdfs::create_directories(store / "SOFTWARE" / "Tallowmere" / "Ke");

  FuzzedDataProvider input(data, size);
  const std::wstring key = plat::fromUtf8(input.ConsumeRandomLengthString(80));
  const std::wstring name = plat::fromUtf8(input.ConsumeRandomLengthString(40));
  const std::uint32_t number = input.ConsumeIntegral<std::uint32_t>();
  const std::string content = input.ConsumeRemainingBytesAsString();

  // A value file as found on disk.
  std::ofstream(store / "SOFTWARE" / "Tallowmere" / "Ke" / "Value", std::ios::binary) << content;
  const std::wstring known = L"software\\TALLOWMERE\\Ke";
  check(plat::registry::readString(known, L"value").ok());
  (void)plat::registry::readNumber(known, L"Value");
  check(plat::registry::valueNames(known).ok());
  check(plat::registry::subKeys(L"SOFTWARE").ok());

  // Keys and names of any text.
  (void)plat::registry::keyExists(key);
  if (plat::registry::createKey(key)) {
    const std::wstring text = plat::fromUtf8(content);
    if (plat::registry::writeString(key, name, text)) {
      const auto read = plat::registry::readString(key, name);
      check(read.ok() && *read == text);
    }
    if (plat::registry::writeNumber(key, name, number)) {
      const auto read = plat::registry::readNumber(key, name);
      check(read.ok() && *read == number);
    }
    (void)plat::registry::valueNames(key);
    (void)plat::registry::subKeys(key);
    (void)plat::registry::deleteValue(key, name);
    (void)plat::registry::deleteKey(key);
  } else {
    (void)plat::registry::writeString(key, name, L"x");
    (void)plat::registry::readString(key, name);
  }
  checkSandbox();
  return 0;
}
