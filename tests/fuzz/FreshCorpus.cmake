# Replaces TARGET by a copy of the seed corpus SOURCE and makes the ARTIFACTS folder.
file(REMOVE_RECURSE ${TARGET})
file(COPY ${SOURCE}/ DESTINATION ${TARGET})
file(MAKE_DIRECTORY ${ARTIFACTS})
