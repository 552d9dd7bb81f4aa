# make run [FILE=path] | make test | make bench | make fuzz [FUZZ_TIME=seconds] | make tidy
BUILD ?= build
JOBS  ?= $(shell nproc)
FUZZ_BUILD ?= build-fuzz
# Seconds each fuzz target runs after it is built; 0 only builds them.
FUZZ_TIME ?= 60
# Compiler warnings fail the build (CI runs `make test`); WERROR=OFF to look past them.
WERROR ?= ON

.PHONY: deps configure build run test bench fuzz tidy clean

deps:
	./scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVELIN_WERROR=$(WERROR) >/dev/null

build: configure
	cmake --build $(BUILD) -j$(JOBS)

run: build
	./$(BUILD)/tarvelin $(FILE)

test: build
	./scripts/install-deps.sh test
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)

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
	rm -rf $(BUILD) $(FUZZ_BUILD)
