/*
 * Loads serialized descriptor sets into a descriptor pool and looks up message layouts and enums
 * by name. Load builds each set twice, first in a scratch pool layered over the real one, so a set
 * with errors leaves the real pool unchanged. A layout is made the first time its message is
 * looked up and stays cached under its descriptor until Clear. Hiding a type only masks its name:
 * the pool keeps the descriptor, and loading a set that holds its file shows it again.
 */
#include "engine/lua/pb_schema.h"

#include <google/protobuf/descriptor.pb.h>

#include <climits>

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

// Keeps the first error only, in the form "a.proto: pkg.Msg: text", with the element left out when
// it has no name.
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

// Builds the files of one set into a pool, each after the files it imports.
class SetBuilder {
 public:
  SetBuilder(const FileDescriptorSet& set, DescriptorPool* pool) : pool_(pool) {
    for (const FileDescriptorProto& file : set.file()) by_name_.emplace(file.name(), &file);
  }

  // Goes depth first, since the pool accepts a file only after its imports. A file already in the
  // pool is kept as it is, even if the set holds different contents for it. Names are never taken
  // out of visiting_, which also ends import cycles: with a importing b and b importing a, the
  // inner visit to a returns true and building b then fails on its missing import.
  bool Build(const std::string& name, int depth, std::string* error) {
    if (pool_->FindFileByName(name) || visiting_.count(name)) return true;
    auto it = by_name_.find(name);
    if (it == by_name_.end()) return true;  // BuildFile of the importer reports the missing import
    if (depth > kMaxImportDepth) {
      *error = name + ": imports nested too deeply";
      return false;
    }
    visiting_.insert(name);
    for (const std::string& dep : it->second->dependency())
      if (!Build(dep, depth + 1, error)) return false;
    FirstErrorCollector errors;
    const FileDescriptor* file = pool_->BuildFileCollectingErrors(*it->second, &errors);
    if (!file) {
      *error = errors.text.empty() ? name + ": cannot build file" : errors.text;
      return false;
    }
    // Lists only the files this builder added, so files_ gets no second entry when a set repeats a
    // loaded file.
    built_.push_back(file);
    return true;
  }

  const std::vector<const FileDescriptor*>& built() const { return built_; }

 private:
  DescriptorPool* pool_;
  std::unordered_map<std::string, const FileDescriptorProto*> by_name_;
  std::unordered_set<std::string> visiting_;
  std::vector<const FileDescriptor*> built_;
};

bool BuildSet(const FileDescriptorSet& set, DescriptorPool* pool, std::vector<const FileDescriptor*>* built,
              std::string* error) {
  SetBuilder builder(set, pool);
  for (const FileDescriptorProto& file : set.file())
    if (!builder.Build(file.name(), 0, error)) return false;
  if (built) *built = builder.built();
  return true;
}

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

Schema::Schema() : pool_(std::make_unique<DescriptorPool>()) {}

bool Schema::Load(std::string_view descriptor_set, std::string* error) {
  FileDescriptorSet set;
  if (descriptor_set.size() > INT_MAX ||
      !set.ParsePartialFromArray(descriptor_set.data(), static_cast<int>(descriptor_set.size()))) {
    *error = "invalid descriptor set";
    return false;
  }
  {
    // The scratch pool sees the loaded files through the real pool, and it is gone before the real
    // pool changes.
    DescriptorPool scratch(pool_.get());
    if (!BuildSet(set, &scratch, nullptr, error)) return false;
  }
  std::vector<const FileDescriptor*> built;
  if (!BuildSet(set, pool_.get(), &built, error)) return false;
  files_.insert(files_.end(), built.begin(), built.end());
  // Goes through the whole set, not just built, so that reloading a file the pool already had also
  // unhides its types.
  for (const FileDescriptorProto& proto : set.file()) {
    const FileDescriptor* file = pool_->FindFileByName(proto.name());
    if (!file) continue;
    VisitFile(file, [this](const TypeEntry& type) { hidden_.erase(type.full_name); });
  }
  return true;
}

// Layouts and file pointers refer to descriptors owned by the pool, so they go before it is
// replaced. Pointers handed out earlier by FindMessage and FindEnum end here too.
void Schema::Clear() {
  by_name_.clear();
  layouts_.clear();
  files_.clear();
  hidden_.clear();
  pool_ = std::make_unique<DescriptorPool>();
}

// Unknown names are ignored. The cached name must go as well, because FindMessage reads by_name_
// before it asks about hidden names; the layout itself stays, so pointers to it remain valid.
void Schema::Hide(std::string_view name) {
  const std::string full(FullName(name));
  if (!pool_->FindMessageTypeByName(full) && !pool_->FindEnumTypeByName(full)) return;
  by_name_.erase(full);
  hidden_.insert(full);
}

// Misses are not cached, so a type that a later Load brings in is found.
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

// The visitor must not load or clear the schema, as both change files_ during the loop.
void Schema::ForEachType(const std::function<void(const TypeEntry&)>& visit) const {
  for (const FileDescriptor* file : files_) {
    VisitFile(file, [&](const TypeEntry& type) {
      if (!IsHidden(type.full_name)) visit(type);
    });
  }
}

const MessageLayout& Schema::Layout(const Descriptor* descriptor) {
  auto& slot = layouts_[descriptor];
  // Held by pointer, so the returned reference survives growth of the map.
  if (!slot) slot = std::make_unique<MessageLayout>(descriptor);
  return *slot;
}

}  // namespace engine::pb
