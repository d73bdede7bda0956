# `make run` and `make test` do all the set-up a fresh Debian 12 machine needs.
BUILD ?= build
ROUNDS ?= 7
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local

.PHONY: all deps configure build run test bench install deb clean

all: build

deps:
	@scripts/install-deps.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: deps $(BUILD)/CMakeCache.txt

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/orvalis

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The benchmarks need a few more packages (an X server, the XTest and DAMAGE libraries).
bench:
	@scripts/install-deps.sh bench
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)
	bench/run.sh $(BUILD) $(ROUNDS)

# DESTDIR, when given, is put in front of every installed path (for staging).
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

deb: build
	@scripts/install-deps.sh deb
	cd $(BUILD) && cpack -G DEB
	scripts/check-deb.sh "$$(ls -t $(BUILD)/orvalis_*.deb | head -n 1)" $(BUILD)

clean:
	rm -rf $(BUILD)
