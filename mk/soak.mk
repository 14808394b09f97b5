# The soak: a million random keys through the whole program, watching its
# resident memory (not part of make test: it takes a few minutes).
SOAK_KEYS ?= 1000000

.PHONY: soak

soak: test-build
	./$(BUILD)/sarvelina-soak $(SOAK_KEYS)
