#pragma once
// A library the game opens when it first needs it rather than at every start (the sound mixer,
// libcurl): opened by its soname, then its functions looked up one by one. The first thing that
// goes wrong is kept as the reason, in words a log line can carry.
#include <dlfcn.h>
#include <fmt/format.h>

#include <string>
#include <type_traits>

namespace mf {
class SharedLibrary {
  public:
    explicit SharedLibrary(std::string soname) : soname_(std::move(soname)) {
        handle_ = dlopen(soname_.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_) {
            const char* text = dlerror();
            error_ = fmt::format("{} cannot be loaded ({})", soname_, text ? text : "no reason given");
        }
    }
    // Points `function` at the library's function of that name. After the first failure
    // (the library missing, or a function it lacks) nothing more is looked up.
    template <typename Function> void Find(Function& function, const char* name) {
        if (!error_.empty()) return;
        function = reinterpret_cast<std::remove_reference_t<Function>>(dlsym(handle_, name));
        if (!function) error_ = fmt::format("{} has no {}", soname_, name);
    }
    bool ok() const { return error_.empty(); }
    // Why the library cannot serve; empty while it can.
    const std::string& error() const { return error_; }
    void Fail(std::string why) { error_ = std::move(why); }

  private:
    std::string soname_;
    void* handle_ = nullptr; // kept open for the whole run: its functions are called until exit
    std::string error_;
};
} // namespace mf
