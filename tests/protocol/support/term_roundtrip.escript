#!/usr/bin/env escript
%% Reads bodies from the file IN, each behind a 4-byte big-endian length, turns each into a term with binary_to_term
%% and writes term_to_binary of it to the file OUT in the same framing. MODE chooses how it is written again:
%%   plain        term_to_binary as it is
%%   utf8_atoms   atoms in their UTF-8 forms, as Erlang writes them by default from release 26 on
%%   new_floats   every whole number of a record field as a float, in Erlang's usual 8-byte form
%%   text_floats  the same floats in the old text form
main([In, Out]) ->
    main(["plain", In, Out]);
main([Mode, In, Out]) ->
    {ok, Data} = file:read_file(In),
    ok = file:write_file(Out, echo(Mode, Data, [])).

echo(Mode, <<Length:32, Body:Length/binary, Rest/binary>>, Acc) ->
    Again = again(Mode, binary_to_term(Body)),
    echo(Mode, Rest, [Acc, <<(byte_size(Again)):32>>, Again]);
echo(_, <<>>, Acc) ->
    Acc.

again("plain", Term) -> term_to_binary(Term);
again("utf8_atoms", Term) -> term_to_binary(Term, [{minor_version, 2}]);
again("new_floats", Term) -> term_to_binary(floats(Term));
again("text_floats", Term) -> term_to_binary(floats(Term), [{minor_version, 0}]).

%% A record's whole-number fields become floats, in nested records and lists of records too; lists of numbers and
%% texts stay as they are.
floats(Record) when is_tuple(Record) -> list_to_tuple([float_field(Field) || Field <- tuple_to_list(Record)]).

float_field(N) when is_integer(N) -> float(N);
float_field(Record) when is_tuple(Record) -> floats(Record);
float_field(List) when is_list(List) -> [float_element(E) || E <- List];
float_field(Other) -> Other.

float_element(Record) when is_tuple(Record) -> floats(Record);
float_element(Other) -> Other.
