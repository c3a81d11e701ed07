#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fuzz {

const std::string& ScratchDir() {
  // Never destroyed, so that the removal at exit still finds it.
  static const std::string& dir = *new std::string([] {
    const char* base =
        ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    std::string pattern = std::string(base) + "/orvant-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    // Removed at a normal end; a crash leaves it for a look at the files of the input.
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(ScratchDir(), ec);
    });
    return pattern;
  }());
  return dir;
}

std::string InScratch(const std::string& name) { return ScratchDir() + "/" + name; }

void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) Fail(__FILE__, __LINE__, "write", path);
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::string DosText(std::string_view bytes) {
  std::string text;
  for (char c : bytes) {
    if (c == 26) break;
    if (c != '\r') text.push_back(c);
  }
  return text;
}

void Fail(const char* file, int line, const char* what, const std::string& detail) {
  std::fprintf(stderr, "INVARIANT FAILED at %s:%d: %s\n%s\n", file, line, what, detail.c_str());
  std::abort();
}

}  // namespace fuzz
