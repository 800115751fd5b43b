#include "platform/graphics/FileBytes.h"

#include "platform/classes/Exception.h"
#include "platform/classes/FileNames.h"
#include "platform/graphics/BmpLog.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int Fd) : FFd(Fd) { }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (FFd >= 0)
            ::close(FFd);
    }
    int Get() const { return FFd; }

private:
    int FFd;
};

// A read lease is refused while anyone has the file open for writing, which is how the
// system tells us that another process is writing it. While we hold the lease a writer's
// open waits until we let go, so the bytes we read stay whole.
class ReadLease {
public:
    // Returns false when a writer has the file open. Where leases are not allowed (not the
    // owner, a file system without them) the file is simply read.
    bool Take(int Fd, const std::string& Name)
    {
        // A writer that opens the file breaks the lease, and the system tells the holder
        // with a signal, SIGIO unless set otherwise, which would end the process. SIGURG is
        // ignored unless a handler is installed, and nothing here installs one.
        if (::fcntl(Fd, F_SETSIG, SIGURG) != 0) {
            qCDebug(lcBmp, "%s: no lease signal (%s), reading without a lease", Name.c_str(), std::strerror(errno));
            return true;
        }
        if (::fcntl(Fd, F_SETLEASE, F_RDLCK) == 0) {
            FFd = Fd;
            return true;
        }
        if (errno == EAGAIN)
            return false;
        qCDebug(lcBmp, "%s: no lease (%s), reading without one", Name.c_str(), std::strerror(errno));
        return true;
    }

    ~ReadLease()
    {
        if (FFd >= 0)
            ::fcntl(FFd, F_SETLEASE, F_UNLCK);
    }

private:
    int FFd = -1;
};

[[noreturn]] void CannotOpen(const std::string& FileName, const char* Why)
{
    qCDebug(lcBmp, "%s: %s", FileName.c_str(), Why);
    throw Exception("Cannot open file " + FileName);
}

} // namespace

std::vector<uint8_t> ReadFileDenyingWriters(const std::string& FileName, uint64_t MaxBytes)
{
    // Non-blocking, so that a file another process holds a write lease on is refused at
    // once instead of holding up the caller.
    const FileDescriptor file(::open(NativeFileName(FileName).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.Get() < 0)
        CannotOpen(FileName, std::strerror(errno));
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0)
        CannotOpen(FileName, std::strerror(errno));
    // Pipes, devices and folders are no picture files, and reading some of them never ends.
    if (!S_ISREG(info.st_mode))
        CannotOpen(FileName, "not a regular file");
    ReadLease lease;
    if (!lease.Take(file.Get(), FileName))
        CannotOpen(FileName, "open for writing elsewhere");
    if (uint64_t(info.st_size) > MaxBytes) {
        qCDebug(lcBmp, "%s: %lld bytes, more than any picture needs", FileName.c_str(), static_cast<long long>(info.st_size));
        throw EOutOfResources("Out of system resources");
    }

    std::vector<uint8_t> bytes(size_t(info.st_size));
    size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(file.Get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            qCDebug(lcBmp, "%s: %s", FileName.c_str(), std::strerror(errno));
            throw EReadError("Stream read error");
        }
        if (got == 0)
            break; // shrunk since fstat: what was read is the file
        filled += size_t(got);
    }
    bytes.resize(filled);
    return bytes;
}
