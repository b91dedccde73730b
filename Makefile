# Mergefront: one command to play, one to test. Both install what is missing first.
.PHONY: deps build play test test-release test-asan tsan soak bench clean format format-check tidy

JOBS ?= $(shell nproc)
SOAK_HOURS ?= 10
SOAK_SPLIT ?= 1
SOAK_KILLS ?= 300

# Every tracked C++ file (every one on disk outside build/ when this is not a git checkout).
FORMAT_FILES := $(shell git ls-files -- '*.cpp' '*.h' 2>/dev/null || \
                  find src tools tests bench -name '*.cpp' -o -name '*.h')

# Folders whose clang-tidy findings are listed but do not fail `make tidy` yet: their owners
# fix them, then take the folder off this list. `make tidy TIDY_PENDING=` fails on any finding.
TIDY_PENDING ?=

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

play: build
	@if [ -n "$$DISPLAY" ] || [ -n "$$WAYLAND_DISPLAY" ]; then \
	  ./build/release/mergefront; \
	else \
	  echo "No display here; play headless with: build/release/mergefront --headless --scene game --seconds 60 --screenshot shot.png --dump-state -"; \
	fi

test-release: build
	ctest --preset release

test-asan: deps
	cmake --preset asan-ubsan >/dev/null
	cmake --build --preset asan-ubsan -j $(JOBS)
	ctest --preset asan-ubsan

# ThreadSanitizer over the HTTP client's worker thread: a build of the engine and of its
# thread tests only (mergefront_net_tests), run with the gtest filter HttpClient.*.
tsan: deps
	cmake --preset tsan >/dev/null
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan

# The long soak on the sanitizer build: ten game hours of a seeded monkey and 300 kills of the
# binary (SOAK_HOURS, SOAK_SPLIT and SOAK_KILLS change them; see scripts/soak.sh).
soak: deps
	cmake --preset asan-ubsan >/dev/null
	cmake --build --preset asan-ubsan --target mergefront_tests -j $(JOBS)
	SOAK_HOURS=$(SOAK_HOURS) SOAK_SPLIT=$(SOAK_SPLIT) SOAK_KILLS=$(SOAK_KILLS) bash scripts/soak.sh

# clang-tidy with .clang-tidy over src/, tools/ and tests/, on build/release's compile database.
tidy: deps
	cmake --preset release >/dev/null
	TIDY_PENDING="$(TIDY_PENDING)" TIDY_JOBS=$(JOBS) bash scripts/tidy.sh

# clang-format with .clang-format: `format` rewrites the files, `format-check` only says which differ.
format: deps
	@clang-format -i $(FORMAT_FILES)

format-check: deps
	@echo "format-check: $(words $(FORMAT_FILES)) files"
	@clang-format --dry-run --Werror --ferror-limit=1 $(FORMAT_FILES)

# The format check comes last so that every test has run before it can stop the line.
test: test-release test-asan tsan tidy format-check

bench: build
	@for b in build/release/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf build
