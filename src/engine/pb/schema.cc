#include "engine/pb/schema.h"

#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/stubs/logging.h>

#include <algorithm>
#include <climits>
#include <mutex>

namespace engine::pb {
namespace {

using google::protobuf::Descriptor;
using google::protobuf::DescriptorPool;
using google::protobuf::EnumDescriptor;
using google::protobuf::FileDescriptor;
using google::protobuf::FileDescriptorProto;
using google::protobuf::FileDescriptorSet;

// Deeper import chains are refused rather than followed.
constexpr int kMaxImportDepth = 64;

// libprotobuf logs some faults of what it parses (strings that are not UTF-8) to standard error. While
// a load runs anywhere in the process, its log goes nowhere; the previous handler comes back after.
class QuietProtobufLog {
 public:
  QuietProtobufLog() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (loads_++ == 0) previous_ = google::protobuf::SetLogHandler(&Discard);
  }
  ~QuietProtobufLog() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (--loads_ == 0) google::protobuf::SetLogHandler(previous_);
  }
  QuietProtobufLog(const QuietProtobufLog&) = delete;
  QuietProtobufLog& operator=(const QuietProtobufLog&) = delete;

 private:
  static void Discard(google::protobuf::LogLevel, const char*, int, const std::string&) {}

  static inline std::mutex mutex_;
  static inline int loads_ = 0;
  static inline google::protobuf::LogHandler* previous_ = nullptr;
};

class FirstErrorCollector : public DescriptorPool::ErrorCollector {
 public:
  void AddError(const std::string& filename, const std::string& element_name,
                const google::protobuf::Message*, ErrorLocation, const std::string& message) override {
    if (!text.empty()) return;
    text = filename;
    if (!element_name.empty()) text += ": " + element_name;
    text += ": " + message;
  }
  std::string text;
};

const FileDescriptor* BuildQuietly(DescriptorPool* pool, const FileDescriptorProto& proto,
                                   std::string* error) {
  FirstErrorCollector errors;
  const FileDescriptor* file = pool->BuildFileCollectingErrors(proto, &errors);
  if (!file) *error = errors.text.empty() ? proto.name() + ": cannot build file" : errors.text;
  return file;
}

// Builds the files of one set into a pool, each after the files it imports.
class SetBuilder {
 public:
  SetBuilder(const FileDescriptorSet& set, DescriptorPool* pool) : pool_(pool) {
    for (const FileDescriptorProto& file : set.file()) by_name_.emplace(file.name(), &file);
  }

  bool BuildAll(const FileDescriptorSet& set, std::string* error) {
    for (const FileDescriptorProto& file : set.file())
      if (!Build(file.name(), 0, error)) return false;
    return true;
  }

  // The files built, each after its imports.
  const std::vector<const FileDescriptorProto*>& built() const { return built_; }

 private:
  bool Build(const std::string& name, int depth, std::string* error) {
    if (pool_->FindFileByName(name) || visiting_.count(name)) return true;
    auto it = by_name_.find(name);
    if (it == by_name_.end()) return true;  // building the importer reports the missing import
    if (depth > kMaxImportDepth) {
      *error = name + ": imports nested too deeply";
      return false;
    }
    visiting_.insert(name);
    for (const std::string& dep : it->second->dependency())
      if (!Build(dep, depth + 1, error)) return false;
    if (!BuildQuietly(pool_, *it->second, error)) return false;
    built_.push_back(it->second);
    return true;
  }

  DescriptorPool* pool_;
  std::unordered_map<std::string, const FileDescriptorProto*> by_name_;
  std::unordered_set<std::string> visiting_;
  std::vector<const FileDescriptorProto*> built_;
};

using TypeVisitor = std::function<void(const Schema::TypeEntry&)>;

void VisitEnum(const EnumDescriptor* e, const TypeVisitor& visit) {
  visit({e->full_name(), e->name(), true});
}

void VisitMessage(const Descriptor* message, const TypeVisitor& visit) {
  visit({message->full_name(), message->name(), false});
  for (int i = 0; i < message->nested_type_count(); ++i) VisitMessage(message->nested_type(i), visit);
  for (int i = 0; i < message->enum_type_count(); ++i) VisitEnum(message->enum_type(i), visit);
}

void VisitFile(const FileDescriptor* file, const TypeVisitor& visit) {
  for (int i = 0; i < file->message_type_count(); ++i) VisitMessage(file->message_type(i), visit);
  for (int i = 0; i < file->enum_type_count(); ++i) VisitEnum(file->enum_type(i), visit);
}

}  // namespace

Schema::Schema()
    : pool_(std::make_unique<DescriptorPool>()), loaded_(std::make_unique<FileDescriptorSet>()) {}

Schema::~Schema() = default;

bool Schema::Load(std::string_view descriptor_set, std::string* error) {
  QuietProtobufLog quiet;
  FileDescriptorSet set;
  if (descriptor_set.size() > INT_MAX ||
      !set.ParsePartialFromArray(descriptor_set.data(), static_cast<int>(descriptor_set.size()))) {
    *error = "invalid descriptor set";
    return false;
  }
  const bool adds_files =
      std::any_of(set.file().begin(), set.file().end(),
                  [this](const FileDescriptorProto& f) { return !pool_->FindFileByName(f.name()); });
  if (adds_files && !Rebuild(set, error)) return false;
  for (const FileDescriptorProto& proto : set.file()) {
    if (const FileDescriptor* file = pool_->FindFileByName(proto.name()))
      VisitFile(file, [this](const TypeEntry& type) { hidden_.erase(type.full_name); });
  }
  return true;
}

// Builds a new pool of the files loaded so far and the set's, and swaps it in when all of them build.
// A pool cannot take files back, and one over the old pool would not see clashes with its names.
bool Schema::Rebuild(const FileDescriptorSet& set, std::string* error) {
  auto pool = std::make_unique<DescriptorPool>();
  for (const FileDescriptorProto& proto : loaded_->file())
    if (!BuildQuietly(pool.get(), proto, error)) return false;
  SetBuilder builder(set, pool.get());
  if (!builder.BuildAll(set, error)) return false;

  for (const FileDescriptorProto* proto : builder.built()) *loaded_->add_file() = *proto;
  by_name_.clear();
  layouts_.clear();
  pool_ = std::move(pool);
  files_.clear();
  for (const FileDescriptorProto& proto : loaded_->file())
    files_.push_back(pool_->FindFileByName(proto.name()));
  return true;
}

void Schema::Clear() {
  by_name_.clear();
  layouts_.clear();
  files_.clear();
  hidden_.clear();
  loaded_->Clear();
  pool_ = std::make_unique<DescriptorPool>();
}

void Schema::Hide(std::string_view name) {
  const std::string full(FullName(name));
  if (!pool_->FindMessageTypeByName(full) && !pool_->FindEnumTypeByName(full)) return;
  by_name_.erase(full);
  hidden_.insert(full);
}

const MessageLayout* Schema::FindMessage(std::string_view name) {
  name = FullName(name);
  auto it = by_name_.find(name);
  if (it != by_name_.end()) return it->second;
  if (IsHidden(name)) return nullptr;
  std::string full(name);
  const Descriptor* descriptor = pool_->FindMessageTypeByName(full);
  if (!descriptor) return nullptr;
  const MessageLayout* layout = &Layout(descriptor);
  by_name_.emplace(std::move(full), layout);
  return layout;
}

const EnumDescriptor* Schema::FindEnum(std::string_view name) const {
  const std::string full(FullName(name));
  if (IsHidden(full)) return nullptr;
  return pool_->FindEnumTypeByName(full);
}

void Schema::ForEachType(const std::function<void(const TypeEntry&)>& visit) const {
  for (const FileDescriptor* file : files_) {
    VisitFile(file, [&](const TypeEntry& type) {
      if (!IsHidden(type.full_name)) visit(type);
    });
  }
}

const MessageLayout& Schema::Layout(const Descriptor* descriptor) {
  auto& slot = layouts_[descriptor];
  if (!slot) slot = std::make_unique<MessageLayout>(descriptor);
  return *slot;
}

}  // namespace engine::pb
