// Calls up a layer through a declaration of its own, which no include check sees.
int upper_service();
int lower_service() {
  return upper_service() + 1;
}
