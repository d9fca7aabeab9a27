/*
 * Stands in for the process's allocation functions, counts the calls and, while tracing, records
 * where they come from. Each replacement except free goes through Note and then on to glibc. Note
 * takes the call stack and Keep files it in a fixed table, shared by all threads under a spin
 * lock; PrintAllocationOrigins later sorts the entries and turns addresses into names. The table
 * is not emptied between traces, so its counts add up over the run.
 */
#include "bench/alloc_origins.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <errno.h>
#include <execinfo.h>
#include <link.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

extern "C" {
// glibc's own entry points. Calling the public names from the replacements below would lead back
// into them without end.
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);
}

namespace {
constexpr int Depth = 12;
constexpr int Stacks = 512;

// A depth of 0 marks a free slot. A slot once taken is never given back, which the probing in Keep
// relies on.
struct Stack {
    std::atomic<int64_t> count;
    int depth;
    void* frames[Depth];
};
Stack stacks[Stacks];
std::atomic_flag tableLock = ATOMIC_FLAG_INIT;
std::atomic<int64_t> allocations{0};
std::atomic<int64_t> untabled{0};
std::atomic<bool> tracing{false};
std::atomic<int64_t> ours{0};
// Set while this thread takes a stack, so an allocation made by backtrace is counted but not
// traced in turn.
thread_local bool inside = false;

// Where the executable's code and the C and C++ libraries' code lie, found
// once when tracing starts, so each traced allocation is told apart cheaply.
struct Span {
    uintptr_t from, to;
};
Span executable{};
Span runtimes[8];
int runtimeCount = 0;

bool In(Span s, uintptr_t a) {
    return a >= s.from && a < s.to;
}
bool InRuntime(uintptr_t a) {
    for (int i = 0; i < runtimeCount; ++i)
        if (In(runtimes[i], a)) return true;
    return false;
}

// Called by dl_iterate_phdr for each loaded object; returning 0 goes on to the next. The main
// program is the one with an empty name.
int FindSpans(dl_phdr_info* info, size_t, void*) {
    const char* name = info->dlpi_name ? info->dlpi_name : "";
    const char* slash = std::strrchr(name, '/');
    const char* last = slash ? slash + 1 : name;
    const bool self = name[0] == '\0';
    const bool runtime = std::strncmp(last, "libc.so", 7) == 0 ||
                         std::strncmp(last, "libstdc++", 9) == 0 ||
                         std::strncmp(last, "ld-linux", 8) == 0;
    if (!self && !runtime) return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& h = info->dlpi_phdr[i];
        if (h.p_type != PT_LOAD || !(h.p_flags & PF_X)) continue;
        const Span span{info->dlpi_addr + h.p_vaddr, info->dlpi_addr + h.p_vaddr + h.p_memsz};
        if (self)
            executable = span;
        else if (runtimeCount < 8)
            runtimes[runtimeCount++] = span;
    }
    return 0;
}

// Only picks the slot where probing starts. Keep compares the frames themselves, so two stacks
// with one hash stay apart.
uint64_t HashOf(void* const* frames, int depth) {
    uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < depth; ++i)
        h = (h ^ reinterpret_cast<uintptr_t>(frames[i])) * 1099511628211ull;
    return h;
}

void Keep(void* const* frames, int depth) {
    const uint64_t h = HashOf(frames, depth);
    while (tableLock.test_and_set(std::memory_order_acquire)) {
    }
    bool kept = false;
    // Probes onwards and round the end: from slot 510 to 511, then 0. An empty slot proves the
    // stack is new; it is filled, then matches the comparison below and is counted there. After
    // 512 misses the stack only adds to untabled.
    for (int probe = 0; probe < Stacks && !kept; ++probe) {
        Stack& s = stacks[(h + probe) % Stacks];
        if (s.depth == 0) {
            s.depth = depth;
            std::memcpy(s.frames, frames, sizeof(void*) * depth);
        }
        if (s.depth == depth && std::memcmp(s.frames, frames, sizeof(void*) * depth) == 0) {
            ++s.count;
            kept = true;
        }
    }
    tableLock.clear(std::memory_order_release);
    if (!kept) ++untabled;
}

void Note() {
    // Before any return, so the total covers untraced and nested calls too.
    ++allocations;
    if (!tracing.load(std::memory_order_relaxed) || inside) return;
    inside = true;
    // Two more than are kept, as the first two are dropped: 14 frames leave 12.
    void* frames[Depth + 2];
    const int n = backtrace(frames, Depth + 2);
    if (n > 2) {
        Keep(frames + 2, std::min(n - 2, Depth));  // without Note and the allocator
        // An allocation made through operator new belongs to whoever called it, so library frames
        // are passed over.
        int first = 2;
        while (first < n && InRuntime(reinterpret_cast<uintptr_t>(frames[first]))) ++first;
        if (first < n && In(executable, reinterpret_cast<uintptr_t>(frames[first]))) ++ours;
    }
    inside = false;
}

// Where a frame's code lives: the file's last name, and the symbol if it has one.
struct Place {
    const char* file;
    const char* symbol;
    bool ours;
    bool runtime;  // the C or C++ library, or the loader
};
Place PlaceOf(void* address) {
    static Dl_info self{};
    // A function of this executable gives its load base, against which other addresses are judged
    // below.
    static const bool known = dladdr(reinterpret_cast<void*>(&AllocationsSoFar), &self) != 0;
    Dl_info info{};
    Place place{"?", "?", false, false};
    // A return address: the call itself is just before it.
    if (!dladdr(static_cast<char*>(address) - 1, &info)) return place;
    if (info.dli_fname) {
        const char* slash = std::strrchr(info.dli_fname, '/');
        place.file = slash ? slash + 1 : info.dli_fname;
    }
    if (info.dli_sname) {
        // The name without its arguments, demangled into a buffer of our own.
        static char names[64][96];
        // The buffers are used in turn, so a symbol lasts until 64 more named lookups. Nothing
        // locks them: one thread at a time.
        static int next = 0;
        char* name = names[next++ % 64];
        int status = -1;
        char* plain = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
        std::snprintf(name, sizeof names[0], "%s", status == 0 && plain ? plain : info.dli_sname);
        std::free(plain);
        if (char* args = std::strchr(name, '(')) *args = '\0';
        place.symbol = name;
    }
    place.ours = known && info.dli_fbase == self.dli_fbase;
    place.runtime = std::strncmp(place.file, "libc.so", 7) == 0 ||
                    std::strncmp(place.file, "libstdc++", 9) == 0 ||
                    std::strncmp(place.file, "ld-linux", 8) == 0;
    return place;
}
}  // namespace

int64_t AllocationsSoFar() {
    return allocations.load();
}

int64_t OurAllocationsSoFar() {
    return ours.load();
}

void TraceAllocations(bool on) {
    if (on) {
        void* warm[4];
        backtrace(warm, 4);  // its first call loads the unwinder, which allocates
        // Cleared, or a second trace would list the same libraries again. The spans are filled
        // before the flag goes up, as Note reads them without a lock.
        runtimeCount = 0;
        dl_iterate_phdr(FindSpans, nullptr);
    }
    tracing.store(on);
}

int64_t PrintAllocationOrigins(std::FILE* out, const char* prefix) {
    // Off while printing, since the demangler allocates and would add the report's own stacks to
    // the table being sorted. The earlier setting returns at the end.
    const bool was = tracing.exchange(false);
    int order[Stacks];
    int used = 0;
    for (int i = 0; i < Stacks; ++i)
        if (stacks[i].depth) order[used++] = i;
    std::sort(order, order + used, [](int a, int b) { return stacks[a].count > stacks[b].count; });
    // Summed from the table, so stacks that found no slot are missing here, though
    // OurAllocationsSoFar includes them.
    int64_t ours = 0;
    for (int k = 0; k < used; ++k) {
        const Stack& s = stacks[order[k]];
        int first = 0;
        while (first < s.depth && PlaceOf(s.frames[first]).runtime) ++first;
        const Place origin =
            first < s.depth ? PlaceOf(s.frames[first]) : Place{"?", "?", false, false};
        if (origin.ours) ours += s.count.load();
        std::fprintf(out, "%s %lld %s", prefix, static_cast<long long>(s.count.load()),
                     origin.ours ? "ours" : origin.file);
        for (int i = first; i < s.depth && i < first + 6; ++i) {
            const Place p = PlaceOf(s.frames[i]);
            std::fprintf(out, " %s:%s", p.ours ? "ours" : p.file, p.symbol);
        }
        std::fprintf(out, "\n");
    }
    if (untabled.load())
        std::fprintf(out, "%s %lld (not kept)\n", prefix, static_cast<long long>(untabled.load()));
    tracing.store(was);
    return ours;
}

// The allocator, replaced for the whole process.
extern "C" {
void* malloc(size_t size) {
    // Noted before the request is made, so one that fails is counted too.
    Note();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    Note();
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
    Note();
    return __libc_realloc(p, size);
}
void free(void* p) {
    __libc_free(p);
}
void* memalign(size_t alignment, size_t size) {
    Note();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
    Note();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
    Note();
    void* p = __libc_memalign(alignment, size);
    // The error is the return value, and out is left as it was.
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(size_t size) {
    Note();
    return __libc_memalign(4096, size);
}
}
