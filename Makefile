# Mergefront: one command to play, one to test. Both install what is missing first.
.PHONY: deps build play test test-release test-asan bench clean

JOBS ?= $(shell nproc)

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

play: build
	@if [ -n "$$DISPLAY" ] || [ -n "$$WAYLAND_DISPLAY" ]; then \
	  ./build/release/mergefront; \
	else \
	  echo "No display here; play headless with: build/release/mergefront --headless --seconds 60 --screenshot shot.png --dump-state -"; \
	fi

test-release: build
	ctest --preset release

test-asan: deps
	cmake --preset asan-ubsan >/dev/null
	cmake --build --preset asan-ubsan -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan-ubsan

test: test-release test-asan

bench: build
	@for b in build/release/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf build
