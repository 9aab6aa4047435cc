#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace sb {

/// Where a script's lines come from, handed out one at a time when the game needs the next,
/// so a script of any length takes no more memory than a buffer and its longest line, and a
/// driver may wait for what one line did before it sends the next. A line ends at "\n"; the
/// last one may end at the end of the script. Subclasses say only how bytes arrive.
class ScriptSource {
  public:
    enum class Status {
        Line,
        /// No more lines.
        End,
        /// The line is longer than kMaxLineBytes; it is refused before it is read whole.
        TooLong,
        /// The bytes cannot be read (Error says why).
        Unreadable,
    };

    /// Longest line a script may have, in bytes.
    static constexpr std::size_t kMaxLineBytes = 1 << 16;

    virtual ~ScriptSource() = default;

    /// The next line, without its "\n", into `line`; waits for it when the bytes have not
    /// arrived yet.
    Status Next(std::string& line);
    /// The number of the line last handed out or refused, counted from 1 in 64 bits.
    std::uint64_t Number() const { return number_; }
    /// The errno value of an Unreadable source; 0 when it does not say.
    int Error() const { return error_; }

  protected:
    /// Reads up to `size` bytes into `buffer` as soon as any are there: their count, 0 at the
    /// end, or -1 with `error` set when they cannot be read.
    virtual long Read(char* buffer, std::size_t size, int& error) = 0;

  private:
    bool Fill();

    static constexpr std::size_t kChunk = 1 << 16;
    std::vector<char> buffer_ = std::vector<char>(kChunk + 1);
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::uint64_t number_ = 0;
    bool unreadable_ = false;
    int error_ = 0;
};

/// The lines of a stream (a string, a file stream). Bytes already buffered are taken at once;
/// beyond them it waits only for the next byte, so a stream that is fed slowly is read as it
/// is fed. A stream's read errors read as its end.
class StreamScriptSource : public ScriptSource {
  public:
    explicit StreamScriptSource(std::istream& in) : in_(in) {}

  protected:
    long Read(char* buffer, std::size_t size, int& error) override;

  private:
    std::istream& in_;
};

/// The lines of an open file descriptor (standard input, a file, a pipe).
class FileScriptSource : public ScriptSource {
  public:
    /// Reads `fd`; closes it when done only when `owned`.
    explicit FileScriptSource(int fd, bool owned = false) : fd_(fd), owned_(owned) {}
    ~FileScriptSource() override;
    FileScriptSource(const FileScriptSource&) = delete;
    FileScriptSource& operator=(const FileScriptSource&) = delete;

    /// Opens the script file `path`; nullptr, with the reason in `error` ("cannot read script
    /// PATH: ..."), when it is missing, unreadable or a directory.
    static std::unique_ptr<FileScriptSource> Open(const std::string& path, std::string& error);

  protected:
    long Read(char* buffer, std::size_t size, int& error) override;

  private:
    int fd_;
    bool owned_;
};

}  // namespace sb
