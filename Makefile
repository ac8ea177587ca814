# Two entry points, each doing all set-up on a fresh Debian machine:
#   make demo   builds the toolchain and compiles the sample program
#   make check  builds everything and runs every test
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all setup configure build demo check bench fuzz clean

all: build

setup:
	@sh tools/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@ninja -C $(BUILD) -j$(JOBS)

demo: build
	@sh tools/demo.sh $(BUILD)

check: build
	@ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS) --timeout 300

# The long run of the random-program test: 5000 programs, failures reduced into
# $(BUILD)/progfuzz-findings (summary.txt there groups them by fault).
fuzz: build
	@python3 tests/progfuzz/run.py --count 5000 --jobs $(JOBS) --wine-every 50 --build $(BUILD)

bench: build
	@for b in $(BUILD)/compiler/bench/*_bench; do [ -x "$$b" ] && "$$b"; done; true
	@python3 rtl/tests/host_check.py --fpc fpc --system rtl/System.pas --workdir $(BUILD)/rtl/host_bench bench || true
	@python3 tools/compile_bench.py --tvc $(BUILD)/tvc/tvc20 --units $(BUILD)/rtl || true
	@python3 tools/compile_bench.py --tvc $(BUILD)/tvc/tvc20 --units $(BUILD)/rtl --many-units || true
	@python3 tools/compile_bench.py --tvc $(BUILD)/tvc/tvc20 --units $(BUILD)/rtl --scales --sizes 8000,32000 --runs 1 || true
	@python3 tests/reals_bench.py --tvc $(BUILD)/tvc/tvc20 --units $(BUILD)/rtl --os2run $(BUILD)/os2/os2run || true
	@python3 rtl/tests/text_bench.py --build $(BUILD) || true
	@python3 tests/bench/run_bench.py --tvc $(BUILD)/tvc/tvc20 --units $(BUILD)/rtl --os2run $(BUILD)/os2/os2run || true
	@python3 rtl/tests/string_bench.py --tvc $(BUILD)/tvc/tvc20 --units $(BUILD)/rtl --os2run $(BUILD)/os2/os2run || true
	@python3 rtl/tests/sysutils_bench.py --tvc $(BUILD)/tvc/tvc20 --units $(BUILD)/rtl --os2run $(BUILD)/os2/os2run || true
	@python3 rtl/tests/classes_bench.py --tvc $(BUILD)/tvc/tvc20 --units $(BUILD)/rtl --os2run $(BUILD)/os2/os2run || true
	@python3 tests/install/zip_check.py --bench --tvc $(BUILD)/tvc/tvc20 --units "$(BUILD)/rtl;$(BUILD)/install" \
	  --os2run $(BUILD)/os2/os2run || true
	@python3 debugger/bench/debugger_bench.py --tvc $(BUILD)/tvc/tvc20 --units $(BUILD)/rtl --dbghost $(BUILD)/tools/dbghost/dbghost \
	  --engine $(BUILD)/debugger/libtvdbg20.so --os2run $(BUILD)/os2/os2run || true
	@d=$$(mktemp -d) && $(BUILD)/tvc/tvc20 rtl/bench/exceptions_bench.pas $$d/ $(BUILD)/rtl/ -T2 >/dev/null && \
	  $(BUILD)/os2/os2run $$d/EXCEPTIONS_BENCH.EXE; rm -rf $$d

clean:
	rm -rf $(BUILD)
