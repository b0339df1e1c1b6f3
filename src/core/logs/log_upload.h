// Uploads of log files: one multipart POST with one file section (the field name, the bytes, the
// file's name, the content type "multipart/form-data"), started as CorvanaHttpClient.request(id, www,
// false) on CoroutineManager, so that its result reaches the scripts as "LuaAPI.Http.OnNotify" under
// `id`.
//
// UploadFile: false when the file is missing. UploadFileSegment sends the bytes [start, end) and
// checks first, each failure logged as an error through Logger and answered with false:
//   "SendFileSegmentToServer error: start is less then 0 or end start more than end."
//   "SendFileSegmentToServer error: File not found."
//   "SendFileSegmentToServer error: endindex more than file length."
// A read that fails part-way is logged as an error and sends the bytes read so far, nothing more.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace tabla {

// Up to `count` bytes of `file` from `start`: those read before the file ended or a read failed
// (logged as an error), never a filled-up tail.
std::string ReadSegment(std::FILE* file, std::int64_t start, std::int64_t count);

bool UploadFile(const std::string& id, const std::string& url, const std::string& filepath,
                const std::string& fieldname);
bool UploadFileSegment(const std::string& id, const std::string& url, const std::string& filepath,
                       std::int64_t start, std::int64_t end, const std::string& fieldname);

}  // namespace tabla
