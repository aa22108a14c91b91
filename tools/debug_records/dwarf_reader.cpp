/*
 * Reads a program's DWARF with libdw and builds a DebugInfo of procedures, line rows, source
 * module names and inlined-call ranges, all addressed as 32-bit offsets from the lowest loaded
 * page. ReadDebugInfo opens the file, derives a CodeLayout from the ELF program headers, and hands
 * each compile unit to one Reader. Reader::ReadUnit must run for every unit before Finish is
 * called once. Within a unit, line rows are read first; then the DIE tree is walked for procedures
 * and their inlined calls, and at the unit's end names without a linkage name are qualified by the
 * scopes of their declarations. Finish sorts procedures, keeps one line row per address and
 * flattens nested inlined calls into ranges that do not overlap.
 */
#include "dwarf_reader.h"

#include <cxxabi.h>
#include <dwarf.h>
#include <elfutils/libdw.h>
#include <fcntl.h>
#include <gelf.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <unordered_map>

#include "line_rows.h"

namespace {

// Closes the descriptor whether ReadDebugInfo returns or throws. It is constructed before the
// Dwarf owner, so dwarf_end runs before the close.
struct FileCloser {
  int fd;
  ~FileCloser() { ::close(fd); }
};

// Filled by ReadLayout and consulted by Reader::Rva to decide which DWARF addresses become record
// offsets.
struct CodeLayout {
  // Addresses in the records count from the lowest loaded page, which is where the module's
  // handle points at run time (for a position-independent program that is address 0).
  Dwarf_Addr base = ~Dwarf_Addr{0};
  // The executable segments: code the linker dropped keeps DWARF at address 0, outside them.
  std::vector<std::pair<Dwarf_Addr, Dwarf_Addr>> code;

  // The ranges are half-open, so a segment's end address lies outside it.
  bool IsCode(Dwarf_Addr address) const {
    for (const auto& [start, end] : code)
      if (address >= start && address < end) return true;
    return false;
  }
};

// Throws if the program headers cannot be counted or if no executable segment is loaded; headers
// that cannot be read are skipped.
CodeLayout ReadLayout(Elf* elf) {
  std::size_t count = 0;
  if (elf_getphdrnum(elf, &count) != 0) throw std::runtime_error("no program headers");
  CodeLayout layout;
  for (std::size_t i = 0; i < count; ++i) {
    GElf_Phdr header;
    if (gelf_getphdr(elf, static_cast<int>(i), &header) == nullptr || header.p_type != PT_LOAD) continue;
    // Masking rounds down to a multiple of 0x1000, so a segment at 0x1234 gives a base of 0x1000;
    // the base is the minimum over every loaded segment.
    layout.base = std::min<Dwarf_Addr>(layout.base, header.p_vaddr & ~Dwarf_Addr{0xFFF});
    if (header.p_flags & PF_X) layout.code.emplace_back(header.p_vaddr, header.p_vaddr + header.p_memsz);
  }
  if (layout.code.empty()) throw std::runtime_error("no loadable code");
  return layout;
}

// "a/b/../c/./d" -> "a/c/d"; a leading ".." that cannot be resolved stays.
std::string Normalised(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  // Using <= still reads the part after the last slash, so "a/b/../c" yields a, b, a pop for "..",
  // then c, which gives "a/c". An empty path gives "".
  while (at <= path.size()) {
    std::size_t slash = path.find('/', at);
    if (slash == std::string::npos) slash = path.size();
    std::string part = path.substr(at, slash - at);
    if (part == "..") {
      // A ".." with nothing to pop, or following another unresolved "..", is kept, so "../../x"
      // stays as it is.
      if (!parts.empty() && parts.back() != "..") parts.pop_back();
      else parts.push_back(part);
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = slash + 1;
  }
  // Splitting drops the empty part before a leading slash, so the slash is restored here.
  std::string result = path.starts_with('/') ? "/" : "";
  for (std::size_t i = 0; i < parts.size(); ++i) result += (i ? "/" : "") + parts[i];
  return result;
}

// The die that declares a definition: followed through its abstract-origin and declaration links.
Dwarf_Die Declaration(Dwarf_Die* die) {
  Dwarf_Die current = *die;
  // At each hop the abstract origin is tried before the specification, which lets an out-of-line
  // copy lead to its abstract instance and then to the in-class declaration. Eight hops bound the
  // walk, and the die reached at that point is returned.
  for (int hops = 0; hops < 8; ++hops) {
    Dwarf_Attribute attribute;
    Dwarf_Die next;
    if (dwarf_attr(&current, DW_AT_abstract_origin, &attribute) == nullptr &&
        dwarf_attr(&current, DW_AT_specification, &attribute) == nullptr)
      break;
    if (dwarf_formref_die(&attribute, &next) == nullptr) break;
    current = next;
  }
  return current;
}

// "ns::Type::Method(int) const" -> "ns::Type::Method": the parameter list is the last
// balanced parenthesis group.
std::string WithoutParameters(std::string name) {
  std::size_t close = name.rfind(')');
  if (close == std::string::npos) return name;
  int depth = 0;
  // Walks back from the last ')' while counting depth, so nested groups are skipped: "f(void
  // (*)(int))" gives "f". The i-- > 0 form reaches index 0 without wrapping, and an unbalanced
  // name comes back unchanged.
  for (std::size_t i = close + 1; i-- > 0;) {
    if (name[i] == ')') ++depth;
    if (name[i] == '(' && --depth == 0) return name.substr(0, i);
  }
  return name;
}

// The linkage name without its parameters, or "" when the procedure has none.
std::string DemangledName(Dwarf_Die* die) {
  Dwarf_Attribute attribute;
  // dwarf_attr_integrate also follows origin and specification links, so an inlined or out-of-line
  // copy finds its declaration's linkage name.
  for (int code : {DW_AT_linkage_name, DW_AT_MIPS_linkage_name}) {
    if (const char* mangled = dwarf_formstring(dwarf_attr_integrate(die, code, &attribute))) {
      int status = 0;
      std::unique_ptr<char, decltype(&std::free)> plain(
          abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
      // The demangled buffer is malloc'd and freed by the unique_ptr. A name that does not
      // demangle is returned as it stands.
      if (status == 0 && plain) return WithoutParameters(plain.get());
      return mangled;
    }
  }
  return "";
}

// A scope's part of a qualified name: "ns::", "Type::".
std::string ScopePart(Dwarf_Die* die, int tag) {
  const char* name = dwarf_diename(die);
  // A missing name becomes a placeholder, so an unnamed scope still adds a separator and nested
  // names stay distinguishable.
  return std::string(name != nullptr ? name : tag == DW_TAG_namespace ? "(anonymous namespace)" : "{unnamed}") + "::";
}

// Gathers DebugInfo across units. Per-unit state (unitDirectory_, files_, scopeOf_ and the
// unqualified lists) is reset or replaced in each ReadUnit, while info_, moduleIndex_ and pieces_
// accumulate until Finish.
class Reader {
 public:
  // The root gets a trailing slash so that only whole directories are stripped: "/src" matches
  // "/src/a.c" but not "/srcx/a.c".
  Reader(CodeLayout layout, const std::string& sourceRoot)
      : layout_(std::move(layout)), root_(sourceRoot.empty() ? "" : Normalised(sourceRoot) + "/") {}

  void ReadUnit(Dwarf_Die* unit) {
    Dwarf_Attribute attribute;
    const char* directory = dwarf_formstring(dwarf_attr(unit, DW_AT_comp_dir, &attribute));
    // This must be set before ReadLines and the inlined-call walk, because ModuleIndex joins
    // relative paths onto it.
    unitDirectory_ = directory != nullptr ? directory : "";
    std::size_t fileCount = 0;
    // With no file table, AddInlinedCall rejects every inlined call in this unit.
    if (dwarf_getsrcfiles(unit, &files_, &fileCount) != 0) files_ = nullptr;
    ReadLines(unit);
    Dwarf_Die child;
    if (dwarf_child(unit, &child) == 0) ReadProcedures(&child, "");
    // Constructors, destructors and lambdas carry no linkage name of their own: they are
    // named by the scopes of their declaration, which may come later in the unit.
    for (auto& [index, declaration, name] : unqualified_) {
      auto scope = scopeOf_.find(declaration);
      // The declaration offset keys the scope recorded by ReadProcedures; if no declaration was
      // seen in this unit, the bare name is kept.
      info_.procedures[index].name = scope != scopeOf_.end() ? scope->second + name : name;
    }
    for (auto& [index, declaration, name] : unqualifiedCalls_) {
      auto scope = scopeOf_.find(declaration);
      info_.inlinedCalls[index].name = scope != scopeOf_.end() ? scope->second + name : name;
    }
    unqualified_.clear();
    unqualifiedCalls_.clear();
    // Clearing here means that declarations from one unit never qualify names in another.
    scopeOf_.clear();
  }

  DebugInfo Finish() {
    auto byRva = [](const auto& a, const auto& b) { return a.rva < b.rva; };
    // The stable sort keeps the read order among equal rvas, so unique keeps the first procedure
    // read at each address.
    std::stable_sort(info_.procedures.begin(), info_.procedures.end(), byRva);
    // One procedure per address: the first one read (a second is an alias of the same code).
    info_.procedures.erase(std::unique(info_.procedures.begin(), info_.procedures.end(),
                                       [](const auto& a, const auto& b) { return a.rva == b.rva; }),
                           info_.procedures.end());
    info_.lines = OneRowPerAddress(std::move(info_.lines));
    // The pieces come from every unit, so inlined ranges are flattened once over the whole
    // program.
    FlattenInlinedCalls();
    return std::move(info_);
  }

 private:
  // Rejects addresses outside executable segments, such as dropped code at 0, and offsets that do
  // not fit 32 bits. With base 0x400000, address 0x401230 gives rva 0x1230.
  bool Rva(Dwarf_Addr address, std::uint32_t& rva) const {
    if (!layout_.IsCode(address) || address - layout_.base > 0xFFFFFFFFu) return false;
    rva = static_cast<std::uint32_t>(address - layout_.base);
    return true;
  }

  // With unitDirectory_ "/src/app", path "../lib/x.c" and root_ "/src/", the name becomes
  // "lib/x.c". Indices are given in order of first sight and shared across units.
  std::uint32_t ModuleIndex(const char* path) {
    std::string name = path[0] == '/' || unitDirectory_.empty() ? Normalised(path)
                                                                 : Normalised(unitDirectory_ + "/" + path);
    if (!root_.empty() && name.compare(0, root_.size(), root_) == 0) name.erase(0, root_.size());
    auto [it, added] = moduleIndex_.try_emplace(name, info_.modules.size());
    if (added) info_.modules.push_back(name);
    return it->second;
  }

  void ReadLines(Dwarf_Die* unit) {
    Dwarf_Lines* lines = nullptr;
    std::size_t count = 0;
    // A unit without a line table contributes no rows. A row whose accessors fail is skipped.
    if (dwarf_getsrclines(unit, &lines, &count) != 0) return;
    for (std::size_t i = 0; i < count; ++i) {
      Dwarf_Line* line = dwarf_onesrcline(lines, i);
      Dwarf_Addr address;
      int number = 0;
      bool end = false, statement = true;
      if (line == nullptr || dwarf_lineaddr(line, &address) != 0 || dwarf_lineno(line, &number) != 0 ||
          dwarf_lineendsequence(line, &end) != 0 || dwarf_linebeginstatement(line, &statement) != 0)
        continue;
      // End markers and line 0 (code made by the compiler) name no source line.
      const char* file = dwarf_linesrc(line, nullptr, nullptr);
      std::uint32_t rva;
      if (end || number <= 0 || file == nullptr || !Rva(address, rva)) continue;
      // Several rows may share an rva; Finish keeps one of them through OneRowPerAddress.
      info_.lines.push_back({rva, static_cast<std::uint32_t>(number), ModuleIndex(file), statement});
    }
  }

  void ReadProcedures(Dwarf_Die* die, const std::string& scope) {
    do {
      int tag = dwarf_tag(die);
      if (tag == DW_TAG_subprogram) {
        // A declaration records its scope so that definitions named through it can be qualified
        // later; a definition's inlined calls are read only if it kept some code range.
        if (dwarf_hasattr(die, DW_AT_declaration)) scopeOf_.emplace(dwarf_dieoffset(die), scope);
        else if (AddProcedure(die)) ReadInlinedCalls(die, -1, 0);
      }
      // Inlined copies are part of their caller's code, not procedures of their own: the
      // calls are recorded apart, under the procedure they were inlined into.
      Dwarf_Die child;
      // continue in a do-while still evaluates the sibling step. Inlined subroutines are not
      // descended here because ReadInlinedCalls covers them.
      if (tag == DW_TAG_inlined_subroutine || dwarf_child(die, &child) != 0) continue;
      bool names = tag == DW_TAG_namespace || tag == DW_TAG_class_type || tag == DW_TAG_structure_type ||
                   tag == DW_TAG_union_type;
      // Only namespaces, classes, structs and unions extend the scope; other dies with children,
      // such as subprograms, are searched under the same scope.
      ReadProcedures(&child, names ? scope + ScopePart(die, tag) : scope);
    } while (dwarf_siblingof(die, die) == 0);
  }

  // The inlined calls below a procedure's or an inlined call's die, through lexical blocks.
  void ReadInlinedCalls(Dwarf_Die* die, std::int64_t parent, int depth) {
    Dwarf_Die child;
    // Lexical blocks do not count toward depth; only recorded calls do, which bounds the recursion
    // at kMostInlinedDepth.
    if (depth > kMostInlinedDepth || dwarf_child(die, &child) != 0) return;
    do {
      int tag = dwarf_tag(&child);
      if (tag == DW_TAG_lexical_block) {
        ReadInlinedCalls(&child, parent, depth);
      } else if (tag == DW_TAG_inlined_subroutine) {
        std::int64_t call = AddInlinedCall(&child, parent, depth);
        // A call that cannot be recorded passes its children to the current parent at the same
        // depth; a parent of -1 means the procedure itself.
        ReadInlinedCalls(&child, call < 0 ? parent : call, call < 0 ? depth : depth + 1);
      }
    } while (dwarf_siblingof(&child, &child) == 0);
  }

  // Returns the new call's index into info_.inlinedCalls, or -1 when the call file, call line or
  // unit file table is missing.
  std::int64_t AddInlinedCall(Dwarf_Die* die, std::int64_t parent, int depth) {
    Dwarf_Attribute attribute;
    Dwarf_Word fileIndex = 0, line = 0;
    if (dwarf_formudata(dwarf_attr(die, DW_AT_call_file, &attribute), &fileIndex) != 0 ||
        dwarf_formudata(dwarf_attr(die, DW_AT_call_line, &attribute), &line) != 0 || files_ == nullptr)
      return -1;
    const char* file = dwarf_filesrc(files_, fileIndex, nullptr, nullptr);
    if (file == nullptr) return -1;
    // The index is taken before push_back, so it equals the call's position and is what the pieces
    // refer to.
    const auto index = static_cast<std::int64_t>(info_.inlinedCalls.size());
    InlinedCall call{parent, DemangledName(die), static_cast<std::uint32_t>(line), ModuleIndex(file)};
    if (call.name.empty()) {
      const char* plain = dwarf_formstring(dwarf_attr_integrate(die, DW_AT_name, &attribute));
      Dwarf_Die declaration = Declaration(die);
      unqualifiedCalls_.push_back({static_cast<std::size_t>(index), dwarf_dieoffset(&declaration), plain ? plain : ""});
    }
    info_.inlinedCalls.push_back(std::move(call));
    Dwarf_Addr base, start, end;
    // dwarf_ranges returns the next offset, 0 at the end or -1 on error. Each non-empty range
    // inside code becomes a piece at this call's depth.
    for (std::ptrdiff_t offset = 0; (offset = dwarf_ranges(die, offset, &base, &start, &end)) > 0;) {
      std::uint32_t rva;
      if (end > start && end - start <= 0xFFFFFFFFu && Rva(start, rva))
        pieces_.push_back(
            {rva, rva + static_cast<std::uint32_t>(end - start), depth, static_cast<std::uint32_t>(index)});
    }
    return index;
  }

  // Every kept range becomes its own procedure under the same name, and each gets its own
  // unqualified entry when the name is empty. Returns whether any range was kept.
  bool AddProcedure(Dwarf_Die* die) {
    bool added = false;
    Dwarf_Addr base, start, end;
    std::ptrdiff_t offset = 0;
    // Optimised code may come in several parts (a hot and a cold one); each is a procedure range.
    while ((offset = dwarf_ranges(die, offset, &base, &start, &end)) > 0) {
      std::uint32_t rva;
      if (end <= start || end - start > 0xFFFFFFFFu || !Rva(start, rva)) continue;
      std::string name = DemangledName(die);
      if (name.empty()) {
        Dwarf_Attribute attribute;
        const char* plain = dwarf_formstring(dwarf_attr_integrate(die, DW_AT_name, &attribute));
        Dwarf_Die declaration = Declaration(die);
        unqualified_.push_back({info_.procedures.size(), dwarf_dieoffset(&declaration), plain ? plain : ""});
      }
      info_.procedures.push_back({rva, static_cast<std::uint32_t>(end - start), name});
      added = true;
    }
    return added;
  }

  // Inlined calls nest: each address gets the deepest call whose code holds it, in ranges of
  // their own. Deeper pieces are laid over shallower ones.
  void FlattenInlinedCalls() {
    // The stable sort by depth makes deeper pieces overwrite shallower ones; among pieces of equal
    // depth, the one read later wins.
    std::stable_sort(pieces_.begin(), pieces_.end(), [](const Piece& a, const Piece& b) { return a.depth < b.depth; });
    constexpr std::uint32_t kNone = ~0u;
    std::map<std::uint32_t, std::uint32_t> from;  // start of a stretch -> call, or kNone
    // Inserts a boundary that carries the call of the stretch containing it; emplace leaves an
    // existing boundary untouched.
    auto split = [&](std::uint32_t at) {
      auto next = from.upper_bound(at);
      std::uint32_t value = next == from.begin() ? kNone : std::prev(next)->second;
      from.emplace(at, value);
    };
    for (const Piece& piece : pieces_) {
      split(piece.rva);
      split(piece.end);
      // Both ends now exist as keys, so the loop stops at piece.end. For A at depth 0
      // [0x100,0x200) and B at depth 1 [0x140,0x180), the map becomes {0x100:A, 0x140:B, 0x180:A,
      // 0x200:none}.
      for (auto it = from.find(piece.rva); it->first != piece.end; ++it) it->second = piece.call;
    }
    // Stretches are emitted in address order. Neighbours with the same call, which are separated
    // by boundaries left by other pieces, are merged, and the last key only ends a stretch.
    for (auto it = from.begin(); it != from.end(); ++it) {
      auto next = std::next(it);
      if (it->second == kNone || next == from.end()) continue;
      if (!info_.inlinedRanges.empty() && info_.inlinedRanges.back().end == it->first &&
          info_.inlinedRanges.back().call == it->second)
        info_.inlinedRanges.back().end = next->first;
      else
        info_.inlinedRanges.push_back({it->first, next->first, it->second});
    }
    pieces_.clear();
  }

  static constexpr int kMostInlinedDepth = 64;
  // A half-open rva range that one inlined call covers, with its nesting depth and its index into
  // info_.inlinedCalls.
  struct Piece {
    std::uint32_t rva, end;
    int depth;
    std::uint32_t call;
  };
  std::vector<Piece> pieces_;
  Dwarf_Files* files_ = nullptr;

  CodeLayout layout_;
  std::string root_;
  std::string unitDirectory_;
  std::unordered_map<Dwarf_Off, std::string> scopeOf_;  // subprogram declarations: their scope prefix
  // An index into procedures or inlinedCalls, the declaration die offset whose scope qualifies it,
  // and its plain DW_AT_name.
  struct Unqualified {
    std::size_t index;
    Dwarf_Off declaration;
    std::string name;
  };
  std::vector<Unqualified> unqualified_;
  std::vector<Unqualified> unqualifiedCalls_;
  DebugInfo info_;
  std::map<std::string, std::uint32_t> moduleIndex_;
};

}  // namespace

// Throws runtime_error if the file cannot be opened, has no DWARF, has no executable loaded
// segment, or yields no procedures.
DebugInfo ReadDebugInfo(const std::string& programPath, const std::string& sourceRoot) {
  int fd = ::open(programPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + programPath);
  FileCloser closer{fd};
  Dwarf* dwarf = dwarf_begin(fd, DWARF_C_READ);
  if (dwarf == nullptr) throw std::runtime_error(programPath + " has no DWARF debug information");
  std::unique_ptr<Dwarf, decltype(&dwarf_end)> owner(dwarf, &dwarf_end);

  Reader reader(ReadLayout(dwarf_getelf(dwarf)), sourceRoot);
  Dwarf_Off offset = 0, next = 0;
  std::size_t headerSize = 0;
  // Each unit's DIE follows its header, at offset plus headerSize; a unit whose DIE cannot be read
  // is skipped.
  while (dwarf_nextcu(dwarf, offset, &next, &headerSize, nullptr, nullptr, nullptr) == 0) {
    Dwarf_Die unit;
    if (dwarf_offdie(dwarf, offset + headerSize, &unit) != nullptr) reader.ReadUnit(&unit);
    offset = next;
  }
  DebugInfo info = reader.Finish();
  if (info.procedures.empty()) throw std::runtime_error(programPath + " has no procedures in its DWARF");
  return info;
}
