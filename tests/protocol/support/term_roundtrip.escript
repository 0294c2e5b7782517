#!/usr/bin/env escript
%% Reads bodies from the file IN, each behind a 4-byte big-endian length, turns each into a term with binary_to_term
%% and writes term_to_binary of it to the file OUT in the same framing.
main([In, Out]) ->
    {ok, Data} = file:read_file(In),
    ok = file:write_file(Out, echo(Data, [])).

echo(<<Length:32, Body:Length/binary, Rest/binary>>, Acc) ->
    Again = term_to_binary(binary_to_term(Body)),
    echo(Rest, [Acc, <<(byte_size(Again)):32>>, Again]);
echo(<<>>, Acc) ->
    Acc.
