# Entry points of the project. `make run` and `make test` do all the set-up on a fresh Debian machine.
SHELL := /bin/bash
.SHELLFLAGS := -euo pipefail -c
JOBS ?= 2
RELEASE_DIR := build
SANITIZE_DIR := build-sanitize
DEMO_ENV := VEYRAK_PRODUCT_NAME="Veyrak Demo" VEYRAK_EDITION=demo VEYRAK_DEMO_SERVER=http://127.0.0.1:8787
CPP_SOURCES = $(shell find host standin -name '*.cpp' -o -name '*.hpp' | grep -v '/generated/')

.PHONY: setup build client client-demo cpp release package lint format test test-client test-cpp test-e2e \
	test-host test-package run bench

setup:
	@bash scripts/setup.sh

client: setup
	cd client && npx vite build --logLevel warn

client-demo: setup
	cd client && $(DEMO_ENV) npx vite build --logLevel warn

cpp: client client-demo
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release > /dev/null
	cmake --build $(RELEASE_DIR) -j$(JOBS)

build: client client-demo cpp

# Only the programs that make run starts (make bench adds its reference page), without the test programs.
RELEASE_TARGETS := veyrak-pro veyrak-demo veyrak-standin
release: client client-demo
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release > /dev/null
	cmake --build $(RELEASE_DIR) -j$(JOBS) --target $(RELEASE_TARGETS)

# One Debian package per edition of the desktop host, from the release build, checked with lintian.
package: cpp
	bash scripts/package.sh $(RELEASE_DIR)

lint: setup
	cd client && npx tsc --noEmit && npx eslint . && npx prettier --check . --log-level warn
	clang-format --dry-run --Werror $(CPP_SOURCES)
	@echo "lint: clean"

format: setup
	cd client && npx prettier --write . --log-level warn
	clang-format -i $(CPP_SOURCES)

test-client: setup
	cd client && npx vitest run

# C++ unit tests under AddressSanitizer and UndefinedBehaviorSanitizer; tests of the real window are separate.
test-cpp: setup
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Sanitize > /dev/null
	cmake --build $(SANITIZE_DIR) -j$(JOBS)
	ctest --test-dir $(SANITIZE_DIR) --output-on-failure -LE display

# The real host under Xvfb, release build.
test-host: cpp
	ctest --test-dir $(RELEASE_DIR) --output-on-failure -L display

# The packages extracted and their programs started, the window under Xvfb.
test-package: package
	xvfb-run -a -s "-screen 0 1280x1024x24" bash scripts/package_test.sh $(RELEASE_DIR)

test-e2e: build
	cd client && npx playwright test

test: setup build lint test-client test-cpp test-host test-package test-e2e
	@echo "make test: every suite passed"

run: release
	@bash scripts/run.sh

bench: RELEASE_TARGETS += minimal_page
bench: release
	@bash scripts/bench.sh
