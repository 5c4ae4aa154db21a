#include "file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kevris::design {
namespace {

constexpr int kReadTries = 3;
constexpr int kMostLinks = 40;  // as the kernel's own limit on links in a path
constexpr char kTemporaryPrefix[] = ".kevris-save-";

[[noreturn]] void Fail(int error) { throw FileError(std::strerror(error)); }

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes and reports the error close gives (NFS reports failed writes there).
  void Close() {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) Fail(errno);
  }

 private:
  int fd_;
};

bool SameVersion(const struct stat& a, const struct stat& b) {
  return a.st_ino == b.st_ino && a.st_dev == b.st_dev && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

std::string Folder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a chain of links ends at; the path itself when it is no link.
std::string FollowLinks(const std::string& requested) {
  std::string path = requested;
  for (int hops = 0;; ++hops) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    if (hops == kMostLinks) throw FileError("the links form a loop");
    std::string target(PATH_MAX, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0) Fail(errno);
    target.resize(static_cast<std::size_t>(n));
    path = target.starts_with('/') ? target : Folder(path) + "/" + target;
  }
}

void WriteAll(int fd, std::string_view content) {
  std::size_t done = 0;
  while (done < content.size()) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(errno);
    if (n == 0) Fail(EIO);
    done += static_cast<std::size_t>(n);
  }
}

// Temporary files of saves that died before their rename; one still being written is locked by
// its writer and stays.
void RemoveLeftovers(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    if (std::strncmp(entry->d_name, kTemporaryPrefix, sizeof kTemporaryPrefix - 1) != 0) continue;
    const std::string leftover = folder + "/" + entry->d_name;
    const int fd = ::open(leftover.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlink(leftover.c_str());
    ::close(fd);
  }
  ::closedir(dir);
}

// The new file's content, owner and mode, on the disk.
void Prepare(int fd, std::string_view content, const struct stat* old, mode_t mode) {
  WriteAll(fd, content);
  if (old != nullptr && ::fchown(fd, old->st_uid, old->st_gid) != 0) {
    // Root keeps another user's file theirs; anyone else keeps the group where chown allows.
    (void)::fchown(fd, static_cast<uid_t>(-1), old->st_gid);
  }
  if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) Fail(errno);
}

// Gives the unnamed file `fd` a temporary name in `folder`; false where /proc is not there.
bool NameUnnamed(int fd, const std::string& folder, std::string& temporary) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, "%06x",
                  (static_cast<unsigned>(::getpid()) * 2654435761u + attempt) & 0xFFFFFFu);
    temporary = folder + "/" + kTemporaryPrefix + suffix;
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0)
      return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

}  // namespace

std::string ReadWholeFile(const std::string& path, std::size_t most) {
  for (int attempt = 1;; ++attempt) {
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) Fail(errno);
    struct stat before {};
    if (::fstat(file.get(), &before) != 0) Fail(errno);
    if (S_ISDIR(before.st_mode)) throw FileError("it is a folder");
    if (!S_ISREG(before.st_mode)) throw FileError("not a regular file");
    if (static_cast<std::size_t>(before.st_size) > most) throw TooLarge{};
    std::string text;
    char buffer[1 << 14];
    for (;;) {
      const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) Fail(errno);
      if (n == 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
      if (text.size() > most) throw TooLarge{};
    }
    struct stat after {};
    if (::fstat(file.get(), &after) != 0) Fail(errno);
    // Pseudo-files (/proc) tell a size of 0 whatever they hold.
    if (SameVersion(before, after) &&
        (text.size() == static_cast<std::size_t>(after.st_size) || after.st_size == 0))
      return text;
    if (attempt == kReadTries) throw FileError("it kept changing while it was read");
  }
}

void WriteWholeFile(const std::string& requested, std::string_view content) {
  const std::string path = FollowLinks(requested);
  struct stat old {};
  const bool exists = ::stat(path.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) throw FileError("not a regular file");
  if (!exists && errno != ENOENT) Fail(errno);
  mode_t mode = 0666;
  if (exists) {
    mode = old.st_mode & 0777;  // never set-user-ID, set-group-ID or sticky
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  }
  const std::string folder = Folder(path);
  RemoveLeftovers(folder);

  // Written unnamed where the filesystem allows, then named just before the rename; otherwise
  // under a short name of fixed length, which fits whatever the length of the file's own name.
  // Either is locked while it is written, which tells RemoveLeftovers to let it be.
  const struct stat* previous = exists ? &old : nullptr;
  std::string temporary;
  bool named = false;
#ifdef O_TMPFILE
  {
    Descriptor unnamed(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    if (unnamed.get() >= 0) {
      ::flock(unnamed.get(), LOCK_EX);
      Prepare(unnamed.get(), content, previous, mode);
      named = NameUnnamed(unnamed.get(), folder, temporary);
      if (named) {
        if (::rename(temporary.c_str(), path.c_str()) != 0) {
          const int error = errno;
          ::unlink(temporary.c_str());
          Fail(error);
        }
        unnamed.Close();
        return;
      }
    }
  }
#endif
  temporary = folder + "/" + kTemporaryPrefix + "XXXXXX";
  Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
  if (file.get() < 0) Fail(errno);
  ::flock(file.get(), LOCK_EX);
  try {
    Prepare(file.get(), content, previous, mode);
    if (::rename(temporary.c_str(), path.c_str()) != 0) Fail(errno);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  file.Close();
}

}  // namespace kevris::design
