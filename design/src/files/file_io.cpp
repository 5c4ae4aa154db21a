#include "files/file_io.h"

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
#include <ctime>

namespace kevris::design {
namespace {

constexpr int kReadTries = 3;
constexpr int kMostLinks = 40;  // as the kernel's own limit on links in a path
constexpr char kTemporaryPrefix[] = ".kevris-save-";
constexpr char kCreatingPrefix[] = ".kevris-new-";
constexpr time_t kStaleCreatingSeconds = 3600;

// The system's reason; the two a person meets most are said in the window's language too.
[[noreturn]] void Fail(int error) {
  if (error == ENOENT) throw FileError(Message(MessageId::NoSuchFile));
  if (error == EACCES) throw FileError(Message(MessageId::PermissionDenied));
  throw FileError(Message(std::strerror(error)));
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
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
    if (hops == kMostLinks) throw FileError(Message(MessageId::LinksLoop));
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

bool HasPrefix(const char* name, const char* prefix) {
  return std::strncmp(name, prefix, std::strlen(prefix)) == 0;
}

// Temporary files of saves that died before their rename. One still being written is locked by
// its writer, which locked it before it took the prefix that this looks for, and so stays.
// A file still under its first name is removed only when it is an hour old: its writer may be
// between creating and locking it.
void RemoveLeftovers(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const time_t now = ::time(nullptr);
  while (const dirent* entry = ::readdir(dir)) {
    const bool saving = HasPrefix(entry->d_name, kTemporaryPrefix);
    if (!saving && !HasPrefix(entry->d_name, kCreatingPrefix)) continue;
    const std::string leftover = folder + "/" + entry->d_name;
    const int fd = ::open(leftover.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        (saving || now - info.st_mtim.tv_sec > kStaleCreatingSeconds) &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlink(leftover.c_str());
    ::close(fd);
  }
  ::closedir(dir);
}

// The new file's content and mode, and the old one's owner where the process may give it.
// False when the owner or group could not be kept.
bool Prepare(int fd, std::string_view content, const struct stat* old, mode_t mode) {
  WriteAll(fd, content);
  bool kept = true;
  if (old != nullptr && ::fchown(fd, old->st_uid, old->st_gid) != 0) {
    // Root keeps another user's file theirs; anyone else keeps the group where chown allows.
    (void)::fchown(fd, static_cast<uid_t>(-1), old->st_gid);
    struct stat now {};
    kept = ::fstat(fd, &now) == 0 && now.st_uid == old->st_uid && now.st_gid == old->st_gid;
  }
  if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) Fail(errno);
  return kept;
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

// Renames `from` to `to` unless `to` exists: atomically where the filesystem can (renameat2),
// else by a hard link. False where neither is possible (vfat has no links, NFS no renameat2
// flags): then `from` keeps its name.
bool RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE  // glibc; not every C library has renameat2
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) return false;
#endif
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

// A named temporary file in `folder`, locked before it takes the prefix RemoveLeftovers looks
// for, so that another save's clean-up never takes it for a leftover.
Descriptor CreateLocked(const std::string& folder, std::string& temporary) {
  std::string creating = folder + "/" + kCreatingPrefix + "XXXXXX";
  Descriptor file(::mkostemp(creating.data(), O_CLOEXEC));
  if (file.get() < 0) Fail(errno);
  ::flock(file.get(), LOCK_EX);
  temporary = folder + "/" + kTemporaryPrefix + creating.substr(creating.size() - 6);
  if (!RenameNoReplace(creating, temporary)) temporary = creating;
  return file;
}

// Overwrites the file in place, for a file the user may write but whose owner a new file could
// not keep (another user's file, writable by the group). Not atomic: on a failure the old
// content is written back.
void OverwriteInPlace(const std::string& path, std::string_view content) {
  // The old content is kept to write back on a failure; one far larger than the new is not
  // taken into memory, and the save is refused as too large.
  std::string old;
  try {
    old = ReadWholeFile(path, content.size() + (std::size_t{64} << 20));
  } catch (const TooLarge&) {
    Fail(EFBIG);
  }
  Descriptor file(::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
  if (file.get() < 0) Fail(errno);
  const auto write = [&](std::string_view text) {
    if (::lseek(file.get(), 0, SEEK_SET) != 0) Fail(errno);
    WriteAll(file.get(), text);
    if (::ftruncate(file.get(), static_cast<off_t>(text.size())) != 0 || ::fsync(file.get()) != 0)
      Fail(errno);
  };
  try {
    write(content);
  } catch (const FileError&) {
    try {
      write(old);
    } catch (const FileError&) {
    }
    throw;
  }
  file.Close();
}

}  // namespace

std::string ReadWholeFile(const std::string& path, std::size_t most) {
  for (int attempt = 1;; ++attempt) {
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) Fail(errno);
    struct stat before {};
    if (::fstat(file.get(), &before) != 0) Fail(errno);
    if (S_ISDIR(before.st_mode)) throw FileError(Message(MessageId::IsFolder));
    if (!S_ISREG(before.st_mode)) throw FileError(Message(MessageId::NotRegularFile));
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
    if (attempt == kReadTries) throw FileError(Message(MessageId::KeptChanging));
  }
}

void WriteWholeFile(const std::string& requested, std::string_view content, SaveMethod method) {
  const std::string path = FollowLinks(requested);
  struct stat old {};
  const bool exists = ::stat(path.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) throw FileError(Message(MessageId::NotRegularFile));
  if (!exists && errno != ENOENT) Fail(errno);
  // A file the user may not write is not replaced, though the folder would let a rename do it.
  if (exists && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) Fail(errno);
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
#ifdef O_TMPFILE
  if (method == SaveMethod::Best) {
    Descriptor unnamed(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    if (unnamed.get() >= 0) {
      ::flock(unnamed.get(), LOCK_EX);
      if (!Prepare(unnamed.get(), content, previous, mode)) return OverwriteInPlace(path, content);
      if (NameUnnamed(unnamed.get(), folder, temporary)) {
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
  Descriptor file = CreateLocked(folder, temporary);
  try {
    if (!Prepare(file.get(), content, previous, mode)) {
      ::unlink(temporary.c_str());
      return OverwriteInPlace(path, content);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) Fail(errno);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  file.Close();
}

}  // namespace kevris::design
