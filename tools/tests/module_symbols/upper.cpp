// upper_use gives 42: lower_service calls back into upper_service for 41 and adds 1.
int lower_service();
int upper_service() {
  return 41;
}
int upper_use() {
  return lower_service();
}
