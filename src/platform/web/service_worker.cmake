# Writes DIR/service_worker.js from TEMPLATE: the files it keeps (FILES,
# under DIR) and a version that is their checksum.
set(files "")
set(sums "")
foreach(file ${FILES})
  file(SHA256 ${DIR}/${file} sum)
  string(APPEND sums "${sum}")
  string(APPEND files "'${file}', ")
endforeach()
string(SHA256 version "${sums}")
string(SUBSTRING ${version} 0 16 PAGE_VERSION)
string(REGEX REPLACE ", $" "" PAGE_FILES "${files}")
configure_file(${TEMPLATE} ${DIR}/service_worker.js @ONLY)
