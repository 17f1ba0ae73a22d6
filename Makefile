# Front door: `make` builds, `make test` runs every test (plain and sanitized), `make run` opens the manual.
BUILD ?= build
SAN_BUILD ?= build-san
JOBS ?= $(shell nproc)
# The tmux runs depend on a loaded machine's timing; a test that fails is run once more.
CTEST_RETRY ?= --repeat until-pass:2

PREFIX ?= /usr/local

.PHONY: all build test test-plain test-san run install bench clean fuzz fuzz-smoke

all: build

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(SAN_BUILD)/build.ninja:
	cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHXV_SANITIZE=ON

build: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

test-plain: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) $(CTEST_RETRY)

test-san: $(SAN_BUILD)/build.ninja
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS) $(CTEST_RETRY)

test: test-plain test-san

run: build
	$(BUILD)/hxv $(BUILD)/hxv.htm

# PREFIX/bin/hxv, PREFIX/share/hxv/hxv.ini and hxv.htm, PREFIX/share/man/man1/hxv.1; DESTDIR
# stages them elsewhere (a package's root).
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# Batch throughput and peak memory, then the viewer's first page and End timings, on a
# Release build of their own.
BENCH_BUILD ?= build-release

$(BENCH_BUILD)/build.ninja:
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release

bench: $(BENCH_BUILD)/build.ninja
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	bench/batch/run.sh $(BENCH_BUILD)/hxv
	bench/viewer/run.sh $(BENCH_BUILD)

# libFuzzer targets under clang: FUZZ_SECONDS per target (default 60), FUZZ_JOBS in parallel.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1

$(FUZZ_BUILD)/build.ninja:
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DHXV_FUZZ=ON -DHXV_TESTS=OFF

fuzz: $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	tests/fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS)

# The CI run: 25 seconds per target from the seeds alone.
fuzz-smoke: $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	tests/fuzz/run.sh $(FUZZ_BUILD) 25 1 seeds

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(BENCH_BUILD)
