# Mergefront: one command to play, one to test. Both install what is missing first.
.PHONY: deps build play balance test test-release test-asan tsan soak fuzz fuzz-build fuzz-corpus bench bench-all clean format format-check tidy install package

JOBS ?= $(shell nproc)
SOAK_HOURS ?= 10
SOAK_SPLIT ?= 1
SOAK_KILLS ?= 300
# Where `make install` puts the game (DESTDIR=... stages it for a package of another kind).
PREFIX ?= /usr/local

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

# libFuzzer programs of fuzz/ (build/fuzz, clang with ASan and UBSan), one per input the game reads
# from outside. `fuzz` runs each for FUZZ_SECONDS on a working copy of its corpus in
# build/fuzz/corpus/ and stops at the first finding (the input lands in build/fuzz/findings/);
# `fuzz-corpus` only replays the checked-in inputs of fuzz/corpus/, which takes seconds. A target
# with a fuzz/<target>.dict (JSON tokens and field names) mutates with it.
FUZZERS := script command_line save_store game_data atlas http_date
FUZZ_SECONDS ?= 180

fuzz-build: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)

fuzz: fuzz-build
	@for t in $(FUZZERS); do \
	  mkdir -p build/fuzz/corpus/$$t build/fuzz/findings/$$t && \
	  cp -n fuzz/corpus/$$t/* build/fuzz/corpus/$$t/ && \
	  echo "== fuzz_$$t for $(FUZZ_SECONDS) s" && \
	  dict=; test -f fuzz/$$t.dict && dict=-dict=fuzz/$$t.dict; \
	  build/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=30 -max_len=65536 -len_control=0 -keep_seed=1 -print_final_stats=1 $$dict \
	    -artifact_prefix=build/fuzz/findings/$$t/ build/fuzz/corpus/$$t > build/fuzz/fuzz-$$t.log 2>&1; \
	  rc=$$?; \
	  grep -E '^#[0-9]+[[:space:]]+DONE|^stat::number_of_executed_units|^SUMMARY|runtime error|broken promise|Test unit written' \
	    build/fuzz/fuzz-$$t.log; \
	  test $$rc -eq 0 || { echo "fuzz: fuzz_$$t found a fault; see build/fuzz/fuzz-$$t.log"; exit 1; }; \
	done

fuzz-corpus: fuzz-build
	@for t in $(FUZZERS); do \
	  build/fuzz/fuzz_$$t fuzz/corpus/$$t/* > build/fuzz/corpus-$$t.log 2>&1 || \
	    { cat build/fuzz/corpus-$$t.log; echo "fuzz-corpus: fuzz_$$t fails on an input of fuzz/corpus/$$t"; exit 1; }; \
	  echo "fuzz-corpus: fuzz_$$t ran $$(ls fuzz/corpus/$$t | wc -l) inputs"; \
	done

# The balance report: seeded bot runs of the shipped game as CSVs in build/balance/, four seeds at
# once (a greedy player over 40 game hours, a casual one over 28 days at 8 ten-minute sessions a
# day and 35 days at 4, a naive one over 3 hours), the pacing goals checked, and the curves of
# one seed as PNGs when python3-matplotlib is there. BALANCE_SEEDS, BALANCE_SEED, BALANCE_HOURS,
# BALANCE_DAYS and BALANCE_JOBS are read by scripts/balance.sh.
balance: build
	scripts/balance.sh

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
test: test-release test-asan tsan fuzz-corpus tidy format-check

# The release build, installed: bin/mergefront (stripped), share/mergefront/{atlas,audio,data},
# share/applications/mergefront.desktop and its icon.
install: build
	cmake --install build/release --prefix "$(PREFIX)"

# A Debian package of the same tree under /usr: build/release/mergefront_<version>_<arch>.deb.
package: build
	cd build/release && cpack -G DEB

# One table of the game's figures beside their baselines of the bare stack, from one run of a
# minute or so (scripts/bench.sh; bench/README.md); `bench-all` runs every Google Benchmark
# program of bench/ in turn, as `bench` did before the table.
bench: build
	@bash scripts/bench.sh

bench-all: build
	@for b in build/release/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf build
