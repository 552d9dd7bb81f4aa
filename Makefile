# make run [FILE=path] | make test | make sanitize | make bench | make fuzz [FUZZ_TIME=seconds] | make tidy
BUILD ?= build
JOBS  ?= $(shell nproc)
SANITIZE_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
# Seconds each fuzz target runs after it is built; 0 only builds them.
FUZZ_TIME ?= 60
# Compiler warnings fail the build (CI runs `make test`); WERROR=OFF to look past them.
WERROR ?= ON

.PHONY: deps configure build run test sanitize bench fuzz tidy clean

deps:
	./scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVELIN_WERROR=$(WERROR) >/dev/null

build: configure
	cmake --build $(BUILD) -j$(JOBS)

run: build
	./$(BUILD)/tarvelin $(FILE)

# The benchmarks are built with the tests, so that a change that breaks them is
# seen; running them stays `make bench`.
test: build
	./scripts/install-deps.sh test
	cmake --build $(BUILD) -j$(JOBS) --target tarvelin_bench
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)
	$(MAKE) --no-print-directory sanitize

# The core tests once more, built with ASan and UBSan in their own folder and run
# in one process: any report ends the run. Warnings stay warnings there: the
# sanitizers' instrumentation makes GCC warn falsely, and the plain build checks them. Leaks are looked for at its end (a
# debugger attached stops LeakSanitizer: ASAN_OPTIONS=detect_leaks=0 then).
sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVELIN_SANITIZE=ON -DTARVELIN_WERROR=OFF >/dev/null
	cmake --build $(SANITIZE_BUILD) -j$(JOBS) --target core_tests
	ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1$${ASAN_OPTIONS:+:$$ASAN_OPTIONS} \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1$${UBSAN_OPTIONS:+:$$UBSAN_OPTIONS} \
	XDG_STATE_HOME=$(CURDIR)/$(SANITIZE_BUILD)/test-home/state XDG_CACHE_HOME=$(CURDIR)/$(SANITIZE_BUILD)/test-home/cache \
	  $(SANITIZE_BUILD)/tests/core_tests --gtest_brief=1

bench: configure
	cmake --build $(BUILD) -j$(JOBS) --target tarvelin_bench
	./$(BUILD)/bench/tarvelin_bench

# The readers of outside input under libFuzzer with ASan/UBSan, each started
# from its seeds (made from tests/fixtures) and run for FUZZ_TIME seconds.
fuzz:
	./scripts/install-deps.sh fuzz
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTARVELIN_FUZZ=ON >/dev/null
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz_targets
	./tests/fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_TIME)

# clang-tidy's bugprone and performance checks (.clang-tidy) over src/; any finding fails.
tidy: build
	./scripts/install-deps.sh tidy
	run-clang-tidy -p $(BUILD) -j$(JOBS) -quiet -extra-arg=-Wno-error '$(CURDIR)/src/' >$(BUILD)/tidy.log 2>&1 \
	  || { grep -E 'warning:|error:' $(BUILD)/tidy.log; exit 1; }

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
