corvadine_test(model convert SOURCES model/tst_convert.cpp LIBS corvadine_model)
corvadine_test(model maths SOURCES model/tst_maths.cpp LIBS corvadine_model)
corvadine_test(model helpers SOURCES model/tst_helpers.cpp LIBS corvadine_model)
corvadine_test(model valuesets SOURCES model/tst_valuesets.cpp LIBS corvadine_model)
