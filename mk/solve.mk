# sarvelina-solve's test script reads the outputs with Python's csv and json;
# its pictures are drawn with cairo in the DejaVu faces and its PDFs read back
# with poppler's tools.
PACKAGES += python3 libcairo2-dev fonts-dejavu-core poppler-utils
