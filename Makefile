# Front door: `make` builds, `make test` runs every test (plain and sanitized), `make run` opens the manual.
BUILD ?= build
SAN_BUILD ?= build-san
JOBS ?= $(shell nproc)

.PHONY: all build test test-plain test-san run bench clean

all: build

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(SAN_BUILD)/build.ninja:
	cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHXV_SANITIZE=ON

build: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

test-plain: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-san: $(SAN_BUILD)/build.ninja
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

test: test-plain test-san

run: build
	$(BUILD)/hxv $(BUILD)/hxv.htm

# Batch throughput and peak memory, then the viewer's first page and End timings.
bench: build
	bench/batch/run.sh $(BUILD)/hxv
	bench/viewer/run.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(SAN_BUILD)
