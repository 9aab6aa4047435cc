/*
 * Cuts a script's bytes into numbered lines through one fixed buffer. Next takes lines from the
 * unread span between begin_ and end_; once that is used up, Fill replaces it with a single Read,
 * which a stream or a file descriptor answers in its own way. Fill writes from the buffer's start,
 * so it may run only when the span is empty. A line that crosses refills is pieced together in the
 * caller's string.
 */
#include "app/script_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <istream>
#include <system_error>

namespace sb {

ScriptSource::Status ScriptSource::Next(std::string& line) {
    line.clear();
    bool started = false;
    for (;;) {
        if (begin_ == end_ && !Fill()) {
            if (unreadable_) return Status::Unreadable;
            if (!started) return Status::End;
            ++number_;  // the last line, without a newline
            return Status::Line;
        }
        const char* start = buffer_.data() + begin_;
        if (!started) {
            // Runs of empty lines go in bulk (strspn stops at the terminator Fill writes), so a
            // padded script costs no more than its bytes.
            const std::size_t empty = std::strspn(start, "\n");
            if (empty > 0) {
                number_ += empty;
                begin_ += empty;
                continue;
            }
        }
        const std::size_t available = end_ - begin_;
        const auto* newline = static_cast<const char*>(std::memchr(start, '\n', available));
        const std::size_t take = newline ? static_cast<std::size_t>(newline - start) : available;
        // The newline is not counted, so 65536 bytes pass and 65537 are refused, even when they
        // came in several pieces.
        if (line.size() + take > kMaxLineBytes) {
            ++number_;
            return Status::TooLong;
        }
        line.append(start, take);
        started = true;
        begin_ += take;
        if (newline) {
            ++begin_;
            ++number_;
            return Status::Line;
        }
    }
}

bool ScriptSource::Fill() {
    if (unreadable_) return false;
    long got = 0;
    do {
        got = Read(buffer_.data(), kChunk, error_);
    } while (got < 0 && error_ == EINTR);
    if (got <= 0) {
        // A failure sticks and stops further reads, while an end does not: the next call asks Read
        // again.
        unreadable_ = got < 0;
        return false;
    }
    begin_ = 0;
    end_ = static_cast<std::size_t>(got);
    // The buffer is one byte larger than kChunk, so this fits even after a full read.
    buffer_[end_] = '\0';
    return true;
}

long StreamScriptSource::Read(char* buffer, std::size_t size, int&) {
    std::streambuf* bytes = in_.rdbuf();
    if (!bytes) return 0;
    const std::streamsize buffered = bytes->in_avail();
    if (buffered < 0) return 0;
    // Zero means nothing is buffered yet, not the end; sbumpc waits for a byte, and what arrived
    // with it goes in bulk next time.
    if (buffered == 0) {
        // Asking for more than one byte here would wait until all of them came.
        const std::streambuf::int_type next = bytes->sbumpc();
        if (std::streambuf::traits_type::eq_int_type(next, std::streambuf::traits_type::eof()))
            return 0;
        buffer[0] = std::streambuf::traits_type::to_char_type(next);
        return 1;
    }
    return static_cast<long>(
        bytes->sgetn(buffer, std::min(buffered, static_cast<std::streamsize>(size))));
}

FileScriptSource::~FileScriptSource() {
    if (owned_) ::close(fd_);
}

std::unique_ptr<FileScriptSource> FileScriptSource::Open(const std::string& path,
                                                         std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read script " + path + ": " + std::generic_category().message(errno);
        return nullptr;
    }
    struct stat info {};
    // A directory would read as a script that simply has no lines.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        error = "cannot read script " + path + ": it is a directory";
        return nullptr;
    }
    return std::make_unique<FileScriptSource>(fd, true);
}

long FileScriptSource::Read(char* buffer, std::size_t size, int& error) {
    const ssize_t got = ::read(fd_, buffer, size);
    // Fill compares this with EINTR to decide whether to retry.
    if (got < 0) error = errno;
    return static_cast<long>(got);
}

}  // namespace sb
