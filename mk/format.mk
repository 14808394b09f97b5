# The sources' layout: `make format` rewrites what .clang-format would lay
# out otherwise, `make format-check` only names it (.ci/run runs the check).
PACKAGES += clang-format

.PHONY: format format-check

format: deps
	@tools/format.sh

format-check:
	@tools/format.sh --check
