<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Failed to read document content (%1$@)</source>
            <translation>문서 내용을 읽지 못했습니다(%1$@)</translation>
        </message>
        <message>
            <source>The file is not a readable Office package (%1$@).</source>
            <translation>이 파일은 읽을 수 있는 Office 패키지가 아닙니다(%1$@).</translation>
        </message>
        <message>
            <source>The package entry "%1$@" has a name that points outside the package.</source>
            <translation>패키지 항목 "%1$@"의 이름이 패키지 바깥을 가리킵니다.</translation>
        </message>
        <message>
            <source>The package entry "%1$@" is a symbolic link.</source>
            <translation>패키지 항목 "%1$@"은(는) 심볼릭 링크입니다.</translation>
        </message>
        <message>
            <source>The package entry "%1$@" is neither a file nor a folder.</source>
            <translation>패키지 항목 "%1$@"은(는) 파일도 폴더도 아닙니다.</translation>
        </message>
        <message>
            <source>The package entry "%1$@" is encrypted.</source>
            <translation>패키지 항목 "%1$@"은(는) 암호화되어 있습니다.</translation>
        </message>
        <message>
            <source>The package has no member "%1$@".</source>
            <translation>패키지에 "%1$@" 멤버가 없습니다.</translation>
        </message>
        <message>
            <source>The package member "%1$@" is too large to read.</source>
            <translation>패키지 멤버 "%1$@"이(가) 너무 커서 읽을 수 없습니다.</translation>
        </message>
        <message>
            <source>The package member "%1$@" is damaged (%2$@).</source>
            <translation>패키지 멤버 "%1$@"이(가) 손상되었습니다(%2$@).</translation>
        </message>
        <message>
            <source>Reading Office documents is not installed</source>
            <translation>Office 문서 읽기 기능이 설치되어 있지 않습니다</translation>
        </message>
        <message>
            <source>Reading PDF documents is not installed</source>
            <translation>PDF 문서 읽기 기능이 설치되어 있지 않습니다</translation>
        </message>
    </context>
</TS>
