#include "core/logs/log_upload.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "core/base/coroutine_manager.h"
#include "core/base/logger.h"
#include "core/links/net_links.h"
#include "engine/base/files.h"
#include "engine/web/web_request.h"

namespace tabla {
namespace {

std::string Trimmed(std::string text) {
  const char* blanks = " \t\r\n\v\f";
  text.erase(0, text.find_first_not_of(blanks));
  text.erase(text.find_last_not_of(blanks) + 1);
  return text;
}

void Send(const std::string& id, const std::string& url, const std::string& filepath, std::string bytes,
          const std::string& fieldname) {
  engine::MultipartSection section;
  section.name = fieldname;
  section.data = std::move(bytes);
  section.file_name = Trimmed(std::filesystem::path(filepath).filename().string());
  section.content_type = "multipart/form-data";
  std::shared_ptr<engine::WebRequest> www = engine::WebRequest::PostMultipart(url, {std::move(section)});
  CoroutineManager::AddCoroutine(CorvanaHttpClientLink::Get().request(id, std::move(www), false),
                                 "CorvanaHttpClient.request " + id);
}

}  // namespace

std::string ReadSegment(std::FILE* file, std::int64_t start, std::int64_t count) {
  std::string bytes(static_cast<size_t>(count), '\0');
  size_t filled = 0;
  if (fseeko(file, start, SEEK_SET) != 0) {
    Logger::Error(std::string("SendFileSegmentToServer seek failed: ") + std::strerror(errno));
  } else {
    filled = std::fread(bytes.data(), 1, bytes.size(), file);
    if (filled < bytes.size())
      Logger::Error("SendFileSegmentToServer read failed: " +
                    std::string(std::ferror(file) ? std::strerror(errno) : "the file ended early"));
  }
  bytes.resize(filled);
  return bytes;
}

bool UploadFile(const std::string& id, const std::string& url, const std::string& filepath,
                const std::string& fieldname) {
  if (!engine::files::IsFile(filepath)) return false;
  Send(id, url, filepath, engine::files::ReadBytes(filepath), fieldname);
  return true;
}

bool UploadFileSegment(const std::string& id, const std::string& url, const std::string& filepath,
                       std::int64_t start, std::int64_t end, const std::string& fieldname) {
  if (start < 0 || start >= end) {
    Logger::Error("SendFileSegmentToServer error: start is less then 0 or end start more than end.");
    return false;
  }
  if (!engine::files::IsFile(filepath)) {
    Logger::Error("SendFileSegmentToServer error: File not found.");
    return false;
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(filepath.c_str(), "rb"), &std::fclose);
  if (!file) {
    Logger::Error("SendFileSegmentToServer error: File not found.");
    return false;
  }
  if (fseeko(file.get(), 0, SEEK_END) != 0 || ftello(file.get()) < end) {
    Logger::Error("SendFileSegmentToServer error: endindex more than file length.");
    return false;
  }
  std::string bytes = ReadSegment(file.get(), start, end - start);
  file.reset();
  Logger::Infor("send log success");
  Send(id, url, filepath, std::move(bytes), fieldname);
  return true;
}

}  // namespace tabla
