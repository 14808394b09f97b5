# The sources' layout: `make format` rewrites what .clang-format would lay
# out otherwise, `make format-check` only names it (.ci/run runs the check).
FORMAT_PACKAGES := clang-format

.PHONY: format format-check deps-format

deps-format:
	$(call install-missing,$(FORMAT_PACKAGES))

format: deps-format
	@tools/format.sh

format-check: deps-format
	@tools/format.sh --check
