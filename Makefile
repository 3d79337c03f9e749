# The commands of the README: `make run`, `make test` and `make package` (a Debian
# package in the build folder). All install what is missing first, so a fresh Debian 12
# machine needs nothing else.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all bootstrap configure build test run package clean sanitize

all: build

bootstrap:
	@bash scripts/bootstrap.sh

configure: bootstrap
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

run: build
	@bash scripts/run.sh $(BUILD)

package: build
	@cd $(BUILD) && cpack -G DEB

sanitize:
	@$(MAKE) test BUILD=build-sanitize CMAKE_FLAGS=-DVELLIRO_SANITIZE=ON

clean:
	@rm -rf $(BUILD)
