<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
    <context>
        <name>Veltora</name>
        <message>
            <source>Incorrect email or password.</source>
            <translation>이메일 또는 비밀번호가 올바르지 않습니다.</translation>
        </message>
        <message>
            <source>Unable to sign in. You can also sign in in your browser.</source>
            <translation>로그인할 수 없습니다. 브라우저에서 로그인할 수도 있습니다.</translation>
        </message>
        <message>
            <source>Sign in to Veltora Pro</source>
            <translation>Veltora Pro에 로그인</translation>
        </message>
        <message>
            <source>Password</source>
            <translation>비밀번호</translation>
        </message>
        <message>
            <source>Forgot password?</source>
            <translation>비밀번호를 잊으셨나요?</translation>
        </message>
        <message>
            <source>Open browser</source>
            <translation>브라우저 열기</translation>
        </message>
        <message>
            <source>Create account</source>
            <translation>계정 만들기</translation>
        </message>
        <message>
            <source>Sign in</source>
            <translation>로그인</translation>
        </message>
        <message>
            <source>Syncing…</source>
            <translation>동기화 중…</translation>
        </message>
    </context>
</TS>
