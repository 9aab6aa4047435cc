#include "app/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/replace_file.h"

namespace sb {

namespace {

std::string ErrorText(int error) {
    return std::generic_category().message(error);
}

/// A PNG encoder's output, kept in memory so every byte of it can be written and checked.
std::string* Bytes(SDL_RWops* stream) {
    return static_cast<std::string*>(stream->hidden.unknown.data1);
}

size_t AppendBytes(SDL_RWops* stream, const void* data, size_t size, size_t count) {
    Bytes(stream)->append(static_cast<const char*>(data), size * count);
    return count;
}

Sint64 EndOfBytes(SDL_RWops* stream, Sint64 offset, int whence) {
    const auto end = static_cast<Sint64>(Bytes(stream)->size());
    // Only asking where the end is makes sense for a stream that only grows.
    return (whence == RW_SEEK_END || whence == RW_SEEK_CUR) && offset == 0 ? end : -1;
}

Sint64 SizeOfBytes(SDL_RWops* stream) {
    return static_cast<Sint64>(Bytes(stream)->size());
}

int KeepBytes(SDL_RWops* stream) {
    SDL_FreeRW(stream);
    return 0;
}

/// The PNG of what was drawn, empty with `error` set when it cannot be made.
std::string EncodePng(SDL_Renderer* renderer, std::string& error) {
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) {
        error = SDL_GetError();
        return {};
    }
    // Opaque pixels: whatever blending left in the back buffer's alpha is not part of the picture.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
    if (!surface) {
        error = SDL_GetError();
        return {};
    }
    std::string png;
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, surface->pixels,
                             surface->pitch) != 0) {
        error = SDL_GetError();
    } else if (SDL_RWops* stream = SDL_AllocRW()) {
        stream->type = SDL_RWOPS_UNKNOWN;
        stream->hidden.unknown.data1 = &png;
        stream->write = AppendBytes;
        stream->seek = EndOfBytes;
        stream->size = SizeOfBytes;
        stream->close = KeepBytes;
        if (IMG_SavePNG_RW(surface, stream, 1) != 0) {
            error = IMG_GetError();
            png.clear();
        }
    } else {
        error = SDL_GetError();
    }
    SDL_FreeSurface(surface);
    return png;
}

/// Writes `bytes` into what is at `path` as it is (a device, a FIFO); empty, or why not.
std::string WriteInto(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return ErrorText(errno);
    int error = 0;
    for (std::size_t done = 0; done < bytes.size() && error == 0;) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno != EINTR) error = errno;
        if (written > 0) done += static_cast<std::size_t>(written);
    }
    if (::close(fd) != 0 && error == 0) error = errno;
    return error == 0 ? std::string() : ErrorText(error);
}

}  // namespace

std::string WriteScreenshot(SDL_Renderer* renderer, const std::string& path) {
    std::string error;
    const std::string png = EncodePng(renderer, error);
    if (!png.empty()) {
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            error = WriteInto(path, png);
        } else {
            // Through a link onto the file it leads to, as a plain write would go.
            std::error_code failure;
            std::filesystem::path target = std::filesystem::canonical(path, failure);
            if (failure) target = path;
            error = ReplaceFile(target, png, (target.filename().string() + ".tmp").c_str(), 0666);
        }
    }
    return error.empty() ? error : "cannot write screenshot " + path + ": " + error;
}

}  // namespace sb
